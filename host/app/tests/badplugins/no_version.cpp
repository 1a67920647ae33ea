// A library that lacks LibVersion: the host must skip it.
#include "qvsdk/classdesc.h"

extern "C" __attribute__((visibility("default"))) const char* LibDescription() { return "no version"; }
extern "C" __attribute__((visibility("default"))) int LibNumberClasses() { return 0; }
extern "C" __attribute__((visibility("default"))) ClassDesc* LibClassDesc(int) { return nullptr; }
