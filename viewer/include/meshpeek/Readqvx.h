// Readqvx: loads every triangle mesh of a QVX chunk file into one Model,
// then centres it and scales its largest extent to 2048 units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "meshpeek/Model.h"

namespace meshpeek {

enum class ChunkHandler { Container, ObjectBlock, TriMesh, VertexList, FaceList };

struct ChunkKind {
    uint16_t id;
    const char* name;  // for reference only, never shown
    ChunkHandler handler;
};

// The known chunks, in lookup order; nullptr for an unknown identifier.
const ChunkKind* find_chunk_kind(uint16_t id);

enum class LoadStatus { Ok, CantOpen, OutOfMemory };

struct LoadResult {
    LoadStatus status = LoadStatus::Ok;
    std::string text;            // CantOpen: "Can't open %s - %s"
    int line = 0;                // OutOfMemory: source line that failed
    const char* module = "Readqvx";

    bool ok() const { return status == LoadStatus::Ok; }
};

// Reads the file at `path` and loads it (see load_model_bytes). Faces that
// were dropped are reported on stderr.
LoadResult load_model(const std::string& path, Model& model);

// Resets `model`, walks the chunks of data[0, size) and normalises. Truncated
// or malformed input ends the affected walk quietly and keeps what was read;
// faces whose indices fall outside the vertex array are dropped and counted.
LoadResult load_model_bytes(const uint8_t* data, std::size_t size, Model& model);

// Walk only, without normalisation (the coordinates as stored).
LoadResult walk_model_bytes(const uint8_t* data, std::size_t size, Model& model);

// Centres the model at the origin with its largest extent 2048 units. A model
// with no extent at all is only centred.
void normalise_model(Model& model);

}  // namespace meshpeek
