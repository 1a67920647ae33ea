// Basic host types shared by every plug-in: integer aliases, class ids and the
// super-class ids that tell the host what kind of thing a class is.
#pragma once

#include <cstdint>

using DWORD = uint32_t;
using ULONG = uint32_t;
using USHORT = uint16_t;
using UBYTE = uint8_t;
using BOOL = int;
using TimeValue = int;
using SClass_ID = uint32_t;
using HINSTANCE = void*;
using TCHAR = char;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// A class id: two 32-bit words, unique per class and stored in saved scenes.
class Class_ID {
public:
    constexpr Class_ID() = default;
    constexpr Class_ID(ULONG a, ULONG b) : m_a(a), m_b(b) {}
    constexpr ULONG PartA() const { return m_a; }
    constexpr ULONG PartB() const { return m_b; }
    constexpr bool operator==(const Class_ID&) const = default;
    constexpr bool operator<(const Class_ID& o) const {
        return m_a != o.m_a ? m_a < o.m_a : m_b < o.m_b;
    }

private:
    ULONG m_a = 0xFFFFFFFF;
    ULONG m_b = 0xFFFFFFFF;
};

// Super-class ids.
constexpr SClass_ID GEOMOBJECT_CLASS_ID = 0x10;
constexpr SClass_ID SHAPE_CLASS_ID = 0x40;
constexpr SClass_ID SYSTEM_CLASS_ID = 0x60;
constexpr SClass_ID REF_DATA_CLASS_ID = 0x100;  // hidden helper data (perturbation etc.)
constexpr SClass_ID OSM_CLASS_ID = 0x810;
constexpr SClass_ID CTRL_FLOAT_CLASS_ID = 0x9003;
constexpr SClass_ID CTRL_POINT3_CLASS_ID = 0x9004;
constexpr SClass_ID CTRL_MATRIX3_CLASS_ID = 0x9008;
constexpr SClass_ID CTRL_POSITION_CLASS_ID = 0x900B;
constexpr SClass_ID SCENE_IMPORT_CLASS_ID = 0xA10;
constexpr SClass_ID TEXMAP_CLASS_ID = 0xC10;
constexpr SClass_ID UVGEN_CLASS_ID = 0xC30;
constexpr SClass_ID XYZGEN_CLASS_ID = 0xC40;
constexpr SClass_ID TEXOUTPUT_CLASS_ID = 0xC50;
constexpr SClass_ID PARAMETER_BLOCK_CLASS_ID = 0x8;
constexpr SClass_ID BASENODE_CLASS_ID = 0x1;

// Category texts of the texture maps: 3D patterns, compositors (maps that
// blend other maps) and colour modifiers.
#define TEXMAP_CAT_3D "3D Maps"
#define TEXMAP_CAT_COMP "Compositors"
#define TEXMAP_CAT_COLMOD "Color Mods"
