// Archive and uninstaller layouts: 32-bit little-endian integers, a marker
// at the very end and the start offset just before it.
#include "archive.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <strings.h>

#include "file.h"

namespace setup {

namespace {

// Upper bound on name length, used both when reading an index and when checking a name.
constexpr std::uint32_t kMaxNameLength = 255;

// Seeks to an absolute position. Returns false if the seek fails or fewer than n bytes arrive, for
// example when reading past the end of the file.
bool read_at(std::FILE* f, std::uint64_t pos, void* out, std::size_t n) {
    if (std::fseek(f, static_cast<long>(pos), SEEK_SET) != 0)
        return false;
    return std::fread(out, 1, n, f) == n;
}

// Reads four bytes and decodes them little-endian through get_u32. out is left untouched on
// failure.
bool read_u32_at(std::FILE* f, std::uint64_t pos, std::uint32_t& out) {
    std::uint8_t b[4];
    if (!read_at(f, pos, b, 4))
        return false;
    out = get_u32(b);
    return true;
}

// Returns 0 on failure, which read_trailer then rejects as too small. Leaves the stream positioned
// at the end.
std::uint64_t file_size(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0)
        return 0;
    long n = std::ftell(f);
    return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

// Reads the marker at the end and the 32-bit offset before it.
bool read_trailer(std::FILE* f, std::string_view marker, std::uint64_t& size, std::uint32_t& start) {
    size = file_size(f);
    // The file must hold the marker plus a 4-byte offset; for the 13-byte archive marker, any file
    // under 17 bytes fails here.
    if (size < marker.size() + 4)
        return false;
    std::string tail(marker.size(), '\0');
    if (!read_at(f, size - marker.size(), tail.data(), tail.size()) || tail != marker)
        return false;
    // The offset stored just before the marker is where the payload starts.
    return read_u32_at(f, size - marker.size() - 4, start);
}

void append(std::vector<std::uint8_t>& out, std::string_view bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace

// Least significant byte first: 0x01020304 is written as 04 03 02 01.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t get_u32(const std::uint8_t* p) {
    // Inverse of put_u32.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Sums in 64 bits so that many 32-bit sizes cannot wrap.
std::uint64_t ArchiveIndex::total_bytes() const {
    std::uint64_t total = 0;
    for (const ArchiveEntry& e : entries)
        total += e.size;
    return total;
}

// Layout: file count, then for each file its name length, name, data size and data, then the start
// offset, then the marker. Lengths and sizes are cut to 32 bits.
std::vector<std::uint8_t> build_archive(std::uint64_t program_size, const std::vector<ArchiveFile>& files) {
    std::vector<std::uint8_t> out;
    put_u32(out, static_cast<std::uint32_t>(files.size()));
    for (const ArchiveFile& f : files) {
        put_u32(out, static_cast<std::uint32_t>(f.name.size()));
        append(out, f.name);
        put_u32(out, static_cast<std::uint32_t>(f.data.size()));
        out.insert(out.end(), f.data.begin(), f.data.end());
    }
    // The payload follows a program of program_size bytes, so its count sits at that offset once
    // appended.
    put_u32(out, static_cast<std::uint32_t>(program_size));
    append(out, kArchiveMarker);
    return out;
}

bool is_safe_entry_name(std::string_view name) {
    // "." names the install folder itself; ".." and anything holding it leave it.
    if (name.empty() || name == "." || name.size() > kMaxNameLength || name.find("..") != std::string_view::npos)
        return false;
    // Without separators a name cannot reach a subfolder; destination_subfolder chooses the
    // subfolder instead. Bytes below 0x20 are rejected as control characters.
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
}

std::string destination_subfolder(std::string_view name) {
    // strcasecmp needs a NUL-terminated string, which a string_view does not guarantee, so the
    // name is copied first. The comparison ignores case, so "MANO.GVF" also goes to "modelos".
    auto is = [&](const char* n) { return strcasecmp(std::string(name).c_str(), n) == 0; };
    if (is("gelvo3d.hlp") || is("gelvo3d.cnt"))
        return "help";
    if (is("mano.gvf") || is("dino.gvf") || is("alien.gvf"))
        return "modelos";
    return "";
}

ArchiveError read_archive_index(const std::string& path, ArchiveIndex& out) {
    // Resets out so entries from an earlier call never mix with this file's.
    out = {};
    File f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return ArchiveError::CannotOpen;
    std::uint64_t size = 0;
    std::uint32_t start = 0;
    if (!read_trailer(f.get(), kArchiveMarker, size, start))
        return ArchiveError::NoMarker;
    const std::uint64_t end = size - kArchiveMarker.size() - 4; // first trailer byte
    std::uint32_t count = 0;
    // start + 4 is computed in 64 bits, so a start near 2^32 cannot wrap past the check.
    if (std::uint64_t(start) + 4 > end || !read_u32_at(f.get(), start, count))
        return ArchiveError::BadOffset;
    // Each entry takes at least a name length, one name byte and a size.
    if (count > (end - start - 4) / 9)
        return ArchiveError::BadCount;
    out.payload_start = start;
    std::uint64_t pos = std::uint64_t(start) + 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        ArchiveEntry e;
        e.name_offset = pos;
        std::uint32_t length = 0;
        if (pos + 4 > end || !read_u32_at(f.get(), pos, length))
            return ArchiveError::BadSize;
        // Checks that the name and the size field after it both end before the trailer before
        // anything is read.
        if (length == 0 || length > kMaxNameLength || pos + 4 + length + 4 > end)
            return ArchiveError::BadName;
        e.name.resize(length);
        if (!read_at(f.get(), pos + 4, e.name.data(), length) || !is_safe_entry_name(e.name))
            return ArchiveError::BadName;
        if (!read_u32_at(f.get(), pos + 4 + length, e.size))
            return ArchiveError::BadSize;
        e.data_offset = pos + 4 + length + 4;
        // data_offset is 64-bit and size 32-bit, so the sum cannot overflow; the data must end at
        // or before the trailer.
        if (e.data_offset + e.size > end)
            return ArchiveError::BadSize;
        // Entries are contiguous: the next length field starts right after this entry's data.
        pos = e.data_offset + e.size;
        out.entries.push_back(std::move(e));
    }
    return ArchiveError::None;
}

// Same trailer scheme as the archive: the stored start offset points at the program's size field,
// which follows a stub of stub_size bytes.
std::vector<std::uint8_t> build_uninstaller_tail(std::uint64_t stub_size, const std::vector<std::uint8_t>& program) {
    std::vector<std::uint8_t> out;
    put_u32(out, static_cast<std::uint32_t>(program.size()));
    out.insert(out.end(), program.begin(), program.end());
    put_u32(out, static_cast<std::uint32_t>(stub_size));
    append(out, kUninstallMarker);
    return out;
}

bool has_uninstall_marker(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return false;
    std::uint64_t size = file_size(f.get());
    // A file shorter than the marker cannot carry it; this checks only the marker, not the offset
    // before it.
    if (size < kUninstallMarker.size())
        return false;
    std::string tail(kUninstallMarker.size(), '\0');
    return read_at(f.get(), size - tail.size(), tail.data(), tail.size()) && tail == kUninstallMarker;
}

bool read_embedded_program(const std::string& path, EmbeddedProgram& out) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return false;
    std::uint64_t size = 0;
    std::uint32_t start = 0;
    if (!read_trailer(f.get(), kUninstallMarker, size, start))
        return false;
    const std::uint64_t end = size - kUninstallMarker.size() - 4;
    std::uint32_t program_size = 0;
    if (std::uint64_t(start) + 4 > end || !read_u32_at(f.get(), start, program_size))
        return false;
    // The whole program must end before the trailer; the sum is taken in 64 bits.
    if (std::uint64_t(start) + 4 + program_size > end)
        return false;
    out.offset = std::uint64_t(start) + 4;
    out.size = program_size;
    return true;
}

} // namespace setup
