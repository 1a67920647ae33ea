// Object channels: the parts of an object that the pipeline tracks
// separately. Modifiers say which channels they read and change; an object
// keeps one validity interval per channel.
#pragma once

#include "qvsdk/base.h"

using ChannelMask = DWORD;

constexpr int TOPO_CHAN_NUM = 0;
constexpr int GEOM_CHAN_NUM = 1;
constexpr int TEXMAP_CHAN_NUM = 2;
constexpr int MTL_CHAN_NUM = 3;
constexpr int SELECT_CHAN_NUM = 4;
constexpr int SUBSEL_TYPE_CHAN_NUM = 5;
constexpr int DISP_ATTRIB_CHAN_NUM = 6;
constexpr int VERT_COLOR_CHAN_NUM = 7;
constexpr int GFX_DATA_CHAN_NUM = 8;
constexpr int DISP_APPROX_CHAN_NUM = 9;
constexpr int EXTENSION_CHAN_NUM = 10;
constexpr int TM_CHAN_NUM = 11;
constexpr int NUM_OBJ_CHANS = 12;

constexpr ChannelMask TOPO_CHANNEL = 1u << TOPO_CHAN_NUM;
constexpr ChannelMask GEOM_CHANNEL = 1u << GEOM_CHAN_NUM;
constexpr ChannelMask TEXMAP_CHANNEL = 1u << TEXMAP_CHAN_NUM;
constexpr ChannelMask MTL_CHANNEL = 1u << MTL_CHAN_NUM;
constexpr ChannelMask SELECT_CHANNEL = 1u << SELECT_CHAN_NUM;
constexpr ChannelMask SUBSEL_TYPE_CHANNEL = 1u << SUBSEL_TYPE_CHAN_NUM;
constexpr ChannelMask DISP_ATTRIB_CHANNEL = 1u << DISP_ATTRIB_CHAN_NUM;
constexpr ChannelMask VERTCOLOR_CHANNEL = 1u << VERT_COLOR_CHAN_NUM;
constexpr ChannelMask GFX_DATA_CHANNEL = 1u << GFX_DATA_CHAN_NUM;
constexpr ChannelMask DISP_APPROX_CHANNEL = 1u << DISP_APPROX_CHAN_NUM;
constexpr ChannelMask EXTENSION_CHANNEL = 1u << EXTENSION_CHAN_NUM;
constexpr ChannelMask TM_CHANNEL = 1u << TM_CHAN_NUM;
// 4095: every channel.
constexpr ChannelMask ALL_CHANNELS = (1u << NUM_OBJ_CHANS) - 1;
