// Sizes and fixed fields of the .gvf scene file.
#pragma once

#include <cstddef>

namespace gelvo::detail {

inline constexpr size_t kMagicSize = 14;
inline constexpr size_t kReservedSize = 456;
// 14 magic bytes, 456 reserved bytes, then the object count and the group count as two u32, which
// load_scene_bytes reads right after skipping the reserved block.
inline constexpr size_t kHeaderSize = kMagicSize + kReservedSize + 8;  // 478
inline constexpr size_t kViewRecordSize = 2440;
inline constexpr size_t kImageSlotSize = 318;
inline constexpr size_t kImageNameSize = 256;
inline constexpr size_t kViewLabelSize = 10;
// Object kind (u32), 25-byte name, object number (u32) and group-membership count (u32): 37 bytes,
// checked before any object is allocated.
inline constexpr size_t kObjectHeaderSize = 4 + 25 + 4 + 4;
// Centre (12) + radius + strength + sign + fusion; version 1.0 has 8 unused bytes in place of the
// strength.
inline constexpr size_t kSphereBodySize = 28;     // version 2.0
inline constexpr size_t kSphereBodySizeV1 = 32;   // version 1.0
inline constexpr size_t kSplineHeaderSize = 24;   // version 2.0
inline constexpr size_t kSplineHeaderSizeV1 = 28; // version 1.0
// Six box floats (24), member count, group number, 25-byte name.
inline constexpr size_t kGroupHeaderSize = 24 + 4 + 4 + 25;

}  // namespace gelvo::detail
