// Loading plug-in libraries from a folder through their four exports and
// registering their classes with the host's class directory.
#pragma once

#include <string>
#include <vector>

#include "qvsdk/classdesc.h"

namespace qvhost {

struct LoadedClass {
    int index;
    ClassDesc* desc;
};

struct LoadedLibrary {
    std::string path;
    std::string description;
    ULONG version = 0;
    std::vector<LoadedClass> classes;
};

struct LoadReport {
    std::vector<LoadedLibrary> libraries;
    std::vector<std::string> messages;  // one per skipped library or class
};

// True for the extensions the host loads (.dlo .dlm .dlc .dlt .flt .dlu .dli).
bool is_plugin_file(const std::string& path);

// Loads one library. Libraries that fail to open, lack an export, answer an
// unsupported version or a null descriptor are skipped with a message.
bool load_library(const std::string& path, LoadReport& report);

// Loads every plug-in file of dir in name order. Libraries stay loaded for
// the life of the process (their descriptors are static).
LoadReport load_plugins(const std::string& dir);

// The folder used when none is given: $QVHOST_PLUGINS, else the build's one.
std::string default_plugin_dir();

}  // namespace qvhost
