// Helpers shared by the mesh writers: axis conventions, number formatting,
// big- and little-endian output, and splitting a mesh to fit a format.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gelvo/mesh.h"
#include "gelvo/mesh_writers.h"

namespace gelvo::exporter {

// The modeller works right-handed with y up. Formats that want z up get
// (x, -z, y), a rotation; left-handed formats get (x, y, -z).
enum class Axes { YUp, YUpLeftHanded, ZUp };

std::array<float, 3> to_axes(const float *p, Axes axes);

// Appends a number with six decimals (fixed notation every reader takes).
void put_number(std::string &out, double v);
// Appends an unsigned integer in decimal.
void put_uint(std::string &out, uint64_t v);

void put_le16(std::string &out, uint16_t v);
void put_le32(std::string &out, uint32_t v);
void put_le_float(std::string &out, float v);
void put_be16(std::string &out, uint16_t v);
void put_be32(std::string &out, uint32_t v);
void put_be_float(std::string &out, float v);

// A piece of a mesh small enough for one object of a limited format:
// `vertices` lists mesh vertex indices, `faces` index into `vertices`.
struct MeshPart {
    std::vector<uint32_t> vertices;
    std::vector<std::array<uint32_t, 3>> faces;
};

// Splits the faces, in order, into parts of at most `max_vertices` vertices
// and `max_faces` faces; a vertex shared across a cut is repeated.
std::vector<MeshPart> split_mesh(const GeneratedMesh &mesh, uint32_t max_vertices,
                                 uint32_t max_faces);

// Object names: "Malla", or "Malla01", "Malla02", ... when split.
std::string part_name(size_t index, size_t count);

// One writer per format; each appends the whole file to `out`.
ExportStatus write_obj(const GeneratedMesh &mesh, std::string &out);
ExportStatus write_pov(const GeneratedMesh &mesh, std::string &out);
ExportStatus write_dxf(const GeneratedMesh &mesh, std::string &out);
ExportStatus write_directx(const GeneratedMesh &mesh, std::string &out);
ExportStatus write_asc(const GeneratedMesh &mesh, std::string &out);
ExportStatus write_lwo(const GeneratedMesh &mesh, std::string &out);
ExportStatus write_cob(const GeneratedMesh &mesh, std::string &out);
ExportStatus write_c4d(const GeneratedMesh &mesh, std::string &out);
ExportStatus write_qvx(const GeneratedMesh &mesh, std::string &out);

} // namespace gelvo::exporter
