// gelvo_pack: writes the installer (program + archive) and the uninstaller
// (stub + real program) files of the setup programs.
//
//   gelvo_pack installer OUT PROGRAM NAME=PATH...
//   gelvo_pack uninstaller OUT STUB PROGRAM
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "../common/archive.h"

namespace {

// Reads the whole file into out. A file that cannot be opened gives false; an empty one gives an
// empty vector and true.
bool read_file(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes a then b into path.part and renames it over path only once the data is flushed, so an
// existing output is never replaced by a partial file. Mode 0755 keeps the result runnable.
bool write_parts(const std::string& path, const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    const std::string tmp = path + ".part";
    {
        // The inner scope closes the stream before chmod and rename touch the file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(a.data()), std::streamsize(a.size()));
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        if (!out.flush())
            return false;
    }
    ::chmod(tmp.c_str(), 0755);
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

int fail(const std::string& what) {
    std::fprintf(stderr, "gelvo_pack: %s\n", what.c_str());
    return 1;
}

int pack_installer(int argc, char** argv) {
    std::vector<std::uint8_t> program;
    if (!read_file(argv[3], program))
        return fail(std::string("cannot read ") + argv[3]);
    std::vector<setup::ArchiveFile> files;
    // Each argument from argv[4] on is split at its first '=', so "licencia.txt=docs/a=b.txt"
    // names licencia.txt, read from docs/a=b.txt.
    for (int i = 4; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        if (!eq)
            return fail(std::string("expected NAME=PATH: ") + argv[i]);
        setup::ArchiveFile f{std::string(argv[i], std::size_t(eq - argv[i])), {}};
        // Names are checked when packing too, so no output is written with a name outside the
        // plain-file rule.
        if (!setup::is_safe_entry_name(f.name))
            return fail("not a plain file name: " + f.name);
        if (!read_file(eq + 1, f.data))
            return fail(std::string("cannot read ") + (eq + 1));
        files.push_back(std::move(f));
    }
    // build_archive gets the program's size because the archive records its start from the
    // beginning of the whole output; a 7-byte program gives a recorded start of 7.
    if (!write_parts(argv[2], program, setup::build_archive(program.size(), files)))
        return fail(std::string("cannot write ") + argv[2]);
    return 0;
}

int pack_uninstaller(char** argv) {
    std::vector<std::uint8_t> stub, program;
    if (!read_file(argv[3], stub) || !read_file(argv[4], program))
        return fail("cannot read the stub or the program");
    if (!write_parts(argv[2], stub, setup::build_uninstaller_tail(stub.size(), program)))
        return fail(std::string("cannot write ") + argv[2]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // An argc of exactly 4 is accepted and gives an installer with an empty archive. Usage errors
    // exit with 2, failed packing with 1.
    if (argc >= 4 && std::strcmp(argv[1], "installer") == 0)
        return pack_installer(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "uninstaller") == 0)
        return pack_uninstaller(argv);
    std::fprintf(stderr, "usage: gelvo_pack installer OUT PROGRAM NAME=PATH...\n"
                         "       gelvo_pack uninstaller OUT STUB PROGRAM\n");
    return 2;
}
