// meshpeek load and frame timings for models of 10 000, 100 000 and
// 1 000 000 faces. The models are closed tori with jittered vertices, written
// by a fixed-seed QVX writer below, each mesh within the format's 16-bit counts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <time.h>
#include <vector>

#include "meshpeek/Drawobj.h"
#include "meshpeek/Readqvx.h"
#include "meshpeek/View.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes v as two bytes, low byte first.
void put16(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
// Writes v as four bytes, low byte first; put16, putf and close_chunk all use this byte order.
void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Stores the float's bit pattern unchanged, as four little-endian bytes.
void putf(Bytes& b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(b, v);
}

// Opens a chunk; close_chunk() patches its length.
std::size_t open_chunk(Bytes& b, uint16_t id) {
    // A chunk header is six bytes: a two-byte id, then a four-byte length written as 0 for now.
    put16(b, id);
    put32(b, 0);
    // Returns the offset of the id, so close_chunk can find the length at start + 2.
    return b.size() - 6;
}
void close_chunk(Bytes& b, std::size_t start) {
    // The length counts everything from the id on, header included: an empty chunk closes with
    // length 6.
    const uint32_t len = uint32_t(b.size() - start);
    for (int i = 0; i < 4; ++i) b[start + 2 + i] = uint8_t(len >> (8 * i));
}

// One torus of rows x cols vertices (2 * rows * cols faces) at an offset.
void write_torus(Bytes& b, std::mt19937& rng, int rows, int cols, float ox) {
    std::uniform_real_distribution<float> jitter(-0.01f, 0.01f);
    // Nesting follows the order of the open_chunk calls, and each chunk is closed in reverse order
    // of opening, so each length covers its children.
    const std::size_t obj = open_chunk(b, 0x4000);
    for (char c : std::string("torus")) b.push_back(uint8_t(c));
    b.push_back(0);
    const std::size_t mesh = open_chunk(b, 0x4100);
    const std::size_t vl = open_chunk(b, 0x4110);
    // One vertex per grid point; with the shapes model_file uses, rows * cols is at most 25 000
    // and fits the 16-bit count.
    put16(b, uint16_t(rows * cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // u runs around the tube and v around the ring, each over one full turn of 2 pi.
            const float u = 6.2831853f * r / rows, v = 6.2831853f * c / cols;
            const float rad = 3.0f + std::cos(u);
            putf(b, ox + rad * std::cos(v) + jitter(rng));
            putf(b, rad * std::sin(v) + jitter(rng));
            putf(b, std::sin(u) + jitter(rng));
        }
    close_chunk(b, vl);
    const std::size_t fl = open_chunk(b, 0x4120);
    // Two triangles per grid cell. For 100 x 250 that is 50 000, which still fits in 16 bits.
    put16(b, uint16_t(2 * rows * cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The modulo wraps the last row and column back to 0, which makes the surface closed
            // with no border edges.
            const uint16_t i00 = uint16_t(r * cols + c), i01 = uint16_t(r * cols + (c + 1) % cols);
            const uint16_t i10 = uint16_t(((r + 1) % rows) * cols + c);
            const uint16_t i11 = uint16_t(((r + 1) % rows) * cols + (c + 1) % cols);
            // Each face is four 16-bit words: three vertex indices and then a fourth word, which
            // differs between the two triangles of a cell.
            for (uint16_t x : {i00, i10, i11, uint16_t(6)}) put16(b, x);
            for (uint16_t x : {i00, i11, i01, uint16_t(3)}) put16(b, x);
        }
    close_chunk(b, fl);
    close_chunk(b, mesh);
    close_chunk(b, obj);
}

Bytes model_file(int faces) {
    // A fixed seed makes every run write the same jitter, so the files are identical from run to
    // run.
    std::mt19937 rng(1234);
    Bytes b;
    const std::size_t main = open_chunk(b, 0x4D4D);
    const std::size_t objects = open_chunk(b, 0x3D3D);
    // Meshes of 100 x 250 vertices (50 000 faces), or one small one.
    const int per_mesh = faces < 50000 ? faces : 50000;
    // Example: for 10 000 faces there is one torus of 50 x 100 vertices; for 1 000 000 there are
    // 20 tori of 100 x 250 vertices.
    const int rows = per_mesh == 50000 ? 100 : 50, cols = per_mesh / (2 * rows);
    // Each torus is shifted 10 units along x, so the tori do not overlap.
    for (int i = 0; i < faces / per_mesh; ++i) write_torus(b, rng, rows, cols, 10.0f * i);
    close_chunk(b, objects);
    close_chunk(b, main);
    return b;
}

// Thread CPU time: the machine is shared, so wall time would count others' work.
double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

}  // namespace

int main() {
    // One file is overwritten for each size and removed at the end.
    const std::string path = (std::filesystem::temp_directory_path() / "meshpeek_bench.qvx").string();
    std::printf("%10s %10s %12s %12s %14s   (thread CPU time; frames at 400 x 300)\n", "faces", "MB", "load ms", "load MB/s", "frame ms");
    for (const int faces : {10000, 100000, 1000000}) {
        const Bytes file = model_file(faces);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
        const double mb = file.size() / 1e6;
        // Best of several loads, so the page cache and first-touch costs fade.
        double best = 1e9;
        // The same Model is reused for all five loads.
        meshpeek::Model model;
        for (int i = 0; i < 5; ++i) {
            const double t0 = cpu_seconds();
            if (!meshpeek::load_model(path, model).ok()) return 1;
            best = std::min(best, cpu_seconds() - t0);
        }
        std::vector<meshpeek::Edge> edges;
        if (meshpeek::build_edges(model, edges) != 0) return 1;
        meshpeek::ViewState view = meshpeek::initial_view(meshpeek::kDefaultZ);
        view.image_ready = true;
        meshpeek::Image image(400, 300);
        std::vector<meshpeek::ProjectedPoint> points;
        // Fewer frames for the largest model keep its run short.
        const int frames = faces >= 1000000 ? 20 : 100;
        const double t0 = cpu_seconds();
        for (int i = 0; i < frames; ++i) {
            meshpeek::idle_step(view);
            meshpeek::render_frame(model, edges, view.cam, points, image.canvas());
        }
        const double frame_ms = (cpu_seconds() - t0) * 1000.0 / frames;
        // The face count is read back from the loaded model, so it shows what the loader kept, not
        // the number that was asked for.
        std::printf("%10d %10.2f %12.2f %12.1f %14.3f\n", model.face_count(), mb, best * 1000.0, mb / best, frame_ms);
    }
    std::filesystem::remove(path);
    return 0;
}
