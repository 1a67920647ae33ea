// A class's parameters described once. From one row per block entry (in
// block order) the frame makes the block description, the panel bindings and
// layout, track names, dimensions and defaults; a descriptor answers its
// table so that the host and tests can hold block and panel against it.
#pragma once

#include "qvsdk/panels.h"

enum ParamDim { DIM_DEFAULT, DIM_WORLD, DIM_SEGMENTS, DIM_PERCENT, DIM_COLOR255, DIM_TIME, DIM_ANGLE };
ParamDimension* GetParamDim(ParamDim d);

enum ParamUI { UI_NONE, UI_SPINNER, UI_RADIO, UI_CHECKBOX, UI_SWATCH, UI_DROPDOWN };

constexpr int kMaxParamControls = 8;

struct ParamDef {
    DWORD id;
    ParamType type;
    BOOL animatable;
    const char* name;        // track name
    const char* label = "";  // panel label
    ParamDim dim = DIM_DEFAULT;
    float def[3] = {};       // default value; numbers use def[0]
    bool no_default = false;  // kept in the block only, never written
    ParamUI ui = UI_NONE;
    float low = 0, high = 0;
    EditSpinnerType spin = EDITTYPE_FLOAT;
    float step = -1;          // -1: the automatic step
    bool one_minus = false;   // the panel shows 1 - value
    // Edit and spinner | check box | radio buttons | swatch | list; 0 ends.
    int ctrl[kMaxParamControls] = {};
    const char* items = "";   // radio button texts or list items, '\n' between
    const char* group = "";   // a panel group opens where this changes
};

struct ParamTable {
    const ParamDef* rows;
    int count;
    DWORD version;
};
