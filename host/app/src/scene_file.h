// Scene files: every object reachable from the scene's items, each with its
// class, its own chunks and its references by index; the items' names mark
// the roots. Loading keeps everything it can and reports the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene.h"

namespace qvhost {

struct SceneTimes {
    TimeValue now = 0, start = 0, end = 16000;
};

// The bytes of a scene file.
std::vector<uint8_t> save_scene(Scene& scene, const SceneTimes& times);

struct LoadResult {
    bool ok = false;                  // false: not a scene file at all
    std::vector<std::string> errors;  // everything skipped or partly read
};

// Replaces scene's items by those of the file. With a malformed file, the
// objects and references that could be read are kept.
LoadResult load_scene(const uint8_t* data, size_t size, Scene& scene, SceneTimes& times);

// File helpers: written to a temporary file and renamed over the target only
// when complete. Return "" or an error text.
std::string write_scene_file(const std::string& path, Scene& scene, const SceneTimes& times);
std::string read_scene_file(const std::string& path, Scene& scene, SceneTimes& times, LoadResult& result);

}  // namespace qvhost
