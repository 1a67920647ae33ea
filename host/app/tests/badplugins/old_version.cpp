// A library of another host generation.
#include "qvsdk/classdesc.h"

extern "C" __attribute__((visibility("default"))) const char* LibDescription() { return "old"; }
extern "C" __attribute__((visibility("default"))) int LibNumberClasses() { return 0; }
extern "C" __attribute__((visibility("default"))) ClassDesc* LibClassDesc(int) { return nullptr; }
// The loader reports this value as an unsupported version and skips the library, as the
// broken-library test expects.
extern "C" __attribute__((visibility("default"))) unsigned LibVersion() { return 0x06000100; }
