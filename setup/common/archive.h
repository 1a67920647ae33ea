// The installer's appended archive and the uninstaller's appended program:
// writing them (the packing tool) and reading their index back, with every
// count, name and size checked against the bytes that are really there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

inline constexpr std::string_view kArchiveMarker = "Descompresion";  // 13 bytes
inline constexpr std::string_view kUninstallMarker = "Desinstalacion"; // 14 bytes

struct ArchiveFile {
    std::string name;
    std::vector<std::uint8_t> data;
};

struct ArchiveEntry {
    std::string name;
    std::uint64_t name_offset = 0; // file position of the name length
    std::uint64_t data_offset = 0; // file position of the first data byte
    std::uint32_t size = 0;
};

struct ArchiveIndex {
    std::uint64_t payload_start = 0; // file position of the file count
    std::vector<ArchiveEntry> entries;
    std::uint64_t total_bytes() const;
};

enum class ArchiveError { None, CannotOpen, NoMarker, BadOffset, BadCount, BadName, BadSize };

// Bytes of an archive to append to a program of `program_size` bytes.
std::vector<std::uint8_t> build_archive(std::uint64_t program_size, const std::vector<ArchiveFile>& files);

// Reads and checks the whole index of the archive at the end of `path`.
// Names must be plain file names (no separator, not "." or "..", not empty,
// no control bytes); every declared size must end inside the payload.
ArchiveError read_archive_index(const std::string& path, ArchiveIndex& out);

// A plain file name that may be written into the install folder.
bool is_safe_entry_name(std::string_view name);

// Where an archived file goes below the install folder: "help", "modelos" or "".
std::string destination_subfolder(std::string_view name);

// Bytes to append to a stub of `stub_size` bytes so that it carries `program`.
std::vector<std::uint8_t> build_uninstaller_tail(std::uint64_t stub_size, const std::vector<std::uint8_t>& program);

// True when the last 14 bytes of the file are the uninstaller marker.
bool has_uninstall_marker(const std::string& path);

struct EmbeddedProgram {
    std::uint64_t offset = 0; // first byte of the program
    std::uint32_t size = 0;
};

// Finds the program stored behind a stub; false when the file is damaged.
bool read_embedded_program(const std::string& path, EmbeddedProgram& out);

// Little-endian helpers.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value);
std::uint32_t get_u32(const std::uint8_t* p);

} // namespace setup
