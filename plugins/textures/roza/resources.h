// Resources of Roza: the parameter table, the texture layout and the panel
// (control ids are numbered in resources.cpp from 1001 up).
#pragma once

#include "roza.h"

namespace roza {

extern const ParamTable kTable;
extern const frame::Params kParams;
extern const frame::TextureLayout kLayout;
extern const frame::TexturePanelLayout kPanelLayout;

}  // namespace roza
