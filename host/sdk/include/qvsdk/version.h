// The version word every plug-in library answers from LibVersion, and the
// part of it that the host checks.
#pragma once

#include "qvsdk/base.h"

// 2000 in the upper 16 bits, 5 in bits 8 to 15.
constexpr ULONG VERSION_QVSUITE = 0x07D00500;
// A library is loaded when its upper 16 bits match the host's.
constexpr ULONG qv_version_generation(ULONG version) { return version >> 16; }
