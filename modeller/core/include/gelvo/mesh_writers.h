// Mesh export: the generated mesh, with its vertex normals, written in one of
// nine file formats. A mesh beyond a format's limits is split into several
// objects where the format allows it and refused otherwise, never written
// wrong. Files are written to a temporary name and renamed when complete.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "gelvo/mesh.h"
#include "gelvo/messages.h"

namespace gelvo {

enum class ExportFormat { Obj, Pov, Dxf, DirectX, Asc, Lwo, Cob, C4d, Qvx };

struct ExportFormatInfo {
    ExportFormat format;
    const char *key;       // batch-mode name: "obj", "pov", ...
    const char *extension; // without the dot
    const char *filter;    // save dialog filter text
    uint32_t command;      // menu command id
};

// Every format, in menu order.
std::span<const ExportFormatInfo> export_formats();
const ExportFormatInfo *export_format_by_key(std::string_view key);
const ExportFormatInfo *export_format_by_command(uint32_t command);
const ExportFormatInfo &export_format_info(ExportFormat format);

enum class ExportStatus { Ok, EmptyMesh, TooLarge, NoMemory, CreateFailed, WriteFailed };

// The file contents in memory (for tests and tools).
ExportStatus export_mesh_bytes(const GeneratedMesh &mesh, ExportFormat format, std::string &out);
// Writes the file; an existing file is replaced only when the new one is complete.
ExportStatus export_mesh(const GeneratedMesh &mesh, ExportFormat format, const std::string &path);

// The message for a failed export (nullptr for Ok).
const Message *export_message(ExportStatus status);

namespace msg {
inline constexpr Message kExportEmptyMesh{"La malla no tiene ninguna cara.", "Info",
                                          Icon::Information};
inline constexpr Message kExportTooLarge{"La malla es demasiado grande para este formato de "
                                         "archivo.\nReduzca la resolución o elija otro formato.",
                                         "Error", Icon::Warning};
inline constexpr Message kExportNoMemory{
    "No hay suficiente memoria para exportar la malla.\nLibere memoria y vuelva a intentarlo.",
    kCaptionNoMemory, Icon::Warning};
} // namespace msg

} // namespace gelvo
