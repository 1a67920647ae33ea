// Format table, dispatch and safe file writing for mesh export.
#include "gelvo/mesh_writers.h"

#include <cstdio>
#include <filesystem>
#include <new>

#include "export/writer_support.h"
#include "gelvo/alloc.h"

namespace gelvo {
namespace {

// Each row ties an export format to its key, a label with file pattern, and a command number.
// export_formats exposes the rows in this order, and the lookups below return pointers into this
// table, which lives for the whole program.
constexpr ExportFormatInfo kFormats[] = {
    {ExportFormat::Asc, "asc", "asc", "Quorvex ASCII file *.asc", 821},
    {ExportFormat::DirectX, "x", "x", "DirectX file format *.x", 827},
    {ExportFormat::Pov, "pov", "pov", "POV-Ray file *.pov", 818},
    {ExportFormat::Lwo, "lwo", "lwo", "LightWave object *.lwo", 819},
    {ExportFormat::Cob, "cob", "cob", "Caligary TrueSpace object *.cob", 820},
    {ExportFormat::C4d, "c4d", "c4d", "Maxon Cinema 4D *.c4d", 822},
    {ExportFormat::Obj, "obj", "obj", "Wavefront object *.obj", 824},
    {ExportFormat::Dxf, "dxf", "dxf", "Planara DXF format *.dxf", 825},
    {ExportFormat::Qvx, "qvx", "qvx", "Nordeck Quorvex *.qvx", 826},
};

// Routes to the writer for the format. A value outside the listed enumerators falls through the
// switch and is reported as WriteFailed, with no output.
ExportStatus write_format(const GeneratedMesh &mesh, ExportFormat format, std::string &out) {
    using namespace exporter;
    switch (format) {
    case ExportFormat::Obj:
        return write_obj(mesh, out);
    case ExportFormat::Pov:
        return write_pov(mesh, out);
    case ExportFormat::Dxf:
        return write_dxf(mesh, out);
    case ExportFormat::DirectX:
        return write_directx(mesh, out);
    case ExportFormat::Asc:
        return write_asc(mesh, out);
    case ExportFormat::Lwo:
        return write_lwo(mesh, out);
    case ExportFormat::Cob:
        return write_cob(mesh, out);
    case ExportFormat::C4d:
        return write_c4d(mesh, out);
    case ExportFormat::Qvx:
        return write_qvx(mesh, out);
    }
    return ExportStatus::WriteFailed;
}

} // namespace

std::span<const ExportFormatInfo> export_formats() {
    return kFormats;
}

// Linear scan against each row's key; an unknown key gives nullptr, so callers must check before
// use.
const ExportFormatInfo *export_format_by_key(std::string_view key) {
    for (const auto &f : kFormats)
        if (key == f.key)
            return &f;
    return nullptr;
}

// Same scan by command number; nullptr when no row has it.
const ExportFormatInfo *export_format_by_command(uint32_t command) {
    for (const auto &f : kFormats)
        if (f.command == command)
            return &f;
    return nullptr;
}

// Unlike the lookups above this never fails: a format missing from the table falls back to the
// first row, the asc entry.
const ExportFormatInfo &export_format_info(ExportFormat format) {
    for (const auto &f : kFormats)
        if (f.format == format)
            return f;
    return kFormats[0];
}

// Builds the whole file in memory. An empty mesh returns before out is cleared, so out keeps its
// earlier contents; every later failure leaves out empty.
ExportStatus export_mesh_bytes(const GeneratedMesh &mesh, ExportFormat format, std::string &out) {
    if (mesh.face_count() == 0)
        return ExportStatus::EmptyMesh;
    // From here on out starts empty. For 1000 vertices and 2000 faces the size guess below is
    // 1000*64 + 2000*32 = 128000 bytes.
    out.clear();
    // A rough size guess up front; the allocation hook decides whether we may.
    if (!alloc_permitted(size_t(mesh.vertex_count()) * 64 + size_t(mesh.face_count()) * 32))
        return ExportStatus::NoMemory;
    // Writers grow out as they go, so an allocation failure inside any of them arrives here as
    // bad_alloc or length_error and becomes NoMemory with out reset.
    try {
        ExportStatus s = write_format(mesh, format, out);
        // A writer that reports a status such as TooLarge may already have appended part of a
        // file; clearing drops it.
        if (s != ExportStatus::Ok)
            out.clear();
        return s;
    } catch (const std::bad_alloc &) {
        out = {};
        return ExportStatus::NoMemory;
    } catch (const std::length_error &) {
        out = {};
        return ExportStatus::NoMemory;
    }
}

// Serializes fully before touching the disk, so memory or format failures create no file. The
// bytes go to path plus ".tmp" ("mesh.obj" gives "mesh.obj.tmp") and are renamed over path only
// after a complete write and close.
ExportStatus export_mesh(const GeneratedMesh &mesh, ExportFormat format, const std::string &path) {
    std::string bytes;
    if (ExportStatus s = export_mesh_bytes(mesh, format, bytes); s != ExportStatus::Ok)
        return s;
    const std::string temp = path + ".tmp";
    FILE *f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return ExportStatus::CreateFailed;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose can fail while flushing buffered data, so its result counts too. It runs even after a
    // short write, so the handle is released in both cases.
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok)
        std::filesystem::rename(temp, path, ec);
    // On failure the temporary file is removed so that no partial file is left beside path.
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return ExportStatus::WriteFailed;
    }
    return ExportStatus::Ok;
}

// Maps a status to its user message; nullptr means nothing to show, both for Ok and for a value
// outside the enumerators.
const Message *export_message(ExportStatus status) {
    switch (status) {
    case ExportStatus::Ok:
        return nullptr;
    case ExportStatus::EmptyMesh:
        return &msg::kExportEmptyMesh;
    case ExportStatus::TooLarge:
        return &msg::kExportTooLarge;
    case ExportStatus::NoMemory:
        return &msg::kExportNoMemory;
    case ExportStatus::CreateFailed:
        return &msg::kCreateFileError;
    case ExportStatus::WriteFailed:
        return &msg::kWriteFileError;
    }
    return nullptr;
}

} // namespace gelvo
