// Whole-file reads for the picture decoders.
#include <cstdio>
#include <memory>

#include "gelvo/alloc.h"
#include "gelvo/picture.h"

namespace gelvo {

// Reads the whole file in one pass: it seeks to the end to learn the size, resizes bytes to match,
// then reads once. A zero-length file gives an empty vector and Ok.
PictureStatus read_file_bytes(const std::string &path, std::vector<uint8_t> &bytes) {
    // fclose runs on every return once the file has opened.
    std::unique_ptr<FILE, int (*)(FILE *)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f)
        return PictureStatus::OpenFailed;
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        return PictureStatus::ReadError;
    long size = std::ftell(f.get());
    if (size < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0)
        return PictureStatus::ReadError;
    if (!try_resize(bytes, static_cast<size_t>(size)))
        return PictureStatus::NoMemory;
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        return PictureStatus::ReadError;
    return PictureStatus::Ok;
}

} // namespace gelvo
