// Scene files (.gvf): version 2.0 written, versions 1.0 and 2.0 read.
#pragma once

#include <string>

#include "gelvo/messages.h"
#include "gelvo/progress.h"
#include "gelvo/scene.h"

namespace gelvo {

inline constexpr const char* kSceneMagic2 = "Gelvo 3D V.2.0";
inline constexpr const char* kSceneMagic1 = "Gelvo 3D V.1.0";

enum class SaveResult { Saved, NoObjects, CreateFailed, WriteFailed };

// Writes the scene to `path`. The file is written beside the target under a
// temporary name and renamed over it only when every byte was written, so a
// failed save leaves the old file intact. Clears SceneModified on success.
SaveResult save_scene(Scene& scene, const std::string& path, Reporter& reporter,
                      ProgressSink* progress = nullptr);

// Where a load was asked from: the command line shows nothing when the file
// cannot be opened.
enum class LoadOrigin { Menu, CommandLine };

enum class LoadResult {
    Loaded,
    OpenFailed,
    NewerVersion,
    NotASceneFile,
    ReadError,     // objects read so far stay
    OutOfMemory,   // objects (or groups) read so far stay
};

// Replaces the scene by the file's contents; background images are read from
// the scene file's folder. Every failure is reported through `reporter`.
LoadResult load_scene(Scene& scene, const std::string& path, LoadOrigin origin, Reporter& reporter,
                      ProgressSink* progress = nullptr);

// Reads a scene from memory (the file reader's core; `folder` is where
// background images are looked for, empty for none).
LoadResult load_scene_bytes(Scene& scene, const unsigned char* data, size_t size, const std::string& folder,
                            Reporter& reporter, ProgressSink* progress = nullptr);

}  // namespace gelvo
