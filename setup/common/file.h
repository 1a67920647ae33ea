// A C stream that closes itself, for the setup programs' block copies.
#pragma once

#include <cstdio>
#include <memory>

namespace setup {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace setup
