/*
 * Writes a mesh as Wavefront OBJ text, with every vertex transformed by tm. The text goes to path
 * + ".tmp", which is then renamed over path, so a failed open or write never touches an existing
 * file at path. Returns "" on success, otherwise the error text.
 */
#include "obj_writer.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace qvhost {

std::string write_obj(const std::string& path, const Mesh& mesh, const Matrix3& tm, const std::string& name) {
    const std::string tmp = path + ".tmp";
    {
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(tmp.c_str(), "wb"), std::fclose);
        if (!f) return "cannot write " + path;
        std::fprintf(f.get(), "# qvhost\no %s\n", name.c_str());
        for (const Point3& p : mesh.verts) {
            // The point is multiplied on the left of the matrix, so tm applies as a row-vector
            // transform.
            const Point3 q = p * tm;
            std::fprintf(f.get(), "v %.6g %.6g %.6g\n", q.x, q.y, q.z);
        }
        // Texture faces are written only when every face has one.
        const bool uv = !mesh.tVerts.empty() && mesh.tvFace.size() == mesh.faces.size();
        if (uv)
            for (const Point3& t : mesh.tVerts) std::fprintf(f.get(), "vt %.6g %.6g\n", t.x, t.y);
        int mtl = -1;
        // Starting at -1 and all ones makes the first face emit usemtl and, unless its group is
        // all ones, an s line.
        DWORD sm = 0xFFFFFFFF;
        for (size_t i = 0; i < mesh.faces.size(); ++i) {
            const Face& fc = mesh.faces[i];
            // usemtl is written only when the material id changes from the previous face, so runs
            // of faces share one line.
            if (fc.getMatID() != mtl) std::fprintf(f.get(), "usemtl mtl%d\n", mtl = fc.getMatID());
            if (fc.smGroup != sm) {
                sm = fc.smGroup;
                // Group 0 is written as "s off".
                sm ? std::fprintf(f.get(), "s %u\n", unsigned(sm)) : std::fprintf(f.get(), "s off\n");
            }
            if (uv) {
                const TVFace& tf = mesh.tvFace[i];
                // OBJ indices count from 1, hence the +1 on each vertex and texture index.
                std::fprintf(f.get(), "f %u/%u %u/%u %u/%u\n", unsigned(fc.v[0] + 1), unsigned(tf.t[0] + 1),
                             unsigned(fc.v[1] + 1), unsigned(tf.t[1] + 1), unsigned(fc.v[2] + 1), unsigned(tf.t[2] + 1));
            } else {
                std::fprintf(f.get(), "f %u %u %u\n", unsigned(fc.v[0] + 1), unsigned(fc.v[1] + 1), unsigned(fc.v[2] + 1));
            }
        }
        if (std::ferror(f.get())) return "cannot write " + path;
    }
    std::error_code ec;
    // rename replaces any existing file at path. If it fails, the temporary file remains.
    std::filesystem::rename(tmp, path, ec);
    return ec ? "cannot replace " + path : "";
}

}  // namespace qvhost
