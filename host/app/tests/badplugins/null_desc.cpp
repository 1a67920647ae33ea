// A library that claims a class but answers a null descriptor.
#include "qvsdk/classdesc.h"

extern "C" __attribute__((visibility("default"))) const char* LibDescription() { return "null descriptor"; }
extern "C" __attribute__((visibility("default"))) int LibNumberClasses() { return 1; }
extern "C" __attribute__((visibility("default"))) ClassDesc* LibClassDesc(int) { return nullptr; }
extern "C" __attribute__((visibility("default"))) unsigned LibVersion() { return 0x07D00500; }
