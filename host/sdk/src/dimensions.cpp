/*
 * A fixed set of parameter dimensions held as static objects. PlainDim only supplies a name and
 * leaves conversion to the base class. ScaledDim multiplies by its factor in Convert and divides
 * in UnConvert. GetParamDim maps a ParamDim value to one of these shared objects.
 */
#include "qvsdk/paramtable.h"

namespace {

class PlainDim : public ParamDimension {
public:
    explicit PlainDim(const char* name) : m_name(name) {}
    const char* DimensionName() override { return m_name; }

private:
    const char* m_name;
};

class ScaledDim : public ParamDimension {
public:
    ScaledDim(const char* name, float k) : m_name(name), m_k(k) {}
    const char* DimensionName() override { return m_name; }
    // For percent, 0.25 converts to 25 and 25 unconverts back to 0.25.
    float Convert(float v) override { return v * m_k; }
    float UnConvert(float v) override { return v / m_k; }

private:
    const char* m_name;
    float m_k;
};

PlainDim g_default("default"), g_world("world"), g_segments("segments");
ScaledDim g_percent("percent", 100.0f), g_color255("color255", 255.0f);
// Time converts 320 to 2, and angle converts radians to degrees, so 1 becomes 57.29578.
ScaledDim g_time("time", 1.0f / 160.0f), g_angle("angle", 57.29578f);

}  // namespace

ParamDimension* const defaultDim = &g_default;
ParamDimension* const stdWorldDim = &g_world;
ParamDimension* const stdSegmentsDim = &g_segments;
ParamDimension* const stdPercentDim = &g_percent;
ParamDimension* const stdColor255Dim = &g_color255;
ParamDimension* const stdTimeDim = &g_time;
ParamDimension* const stdAngleDegDim = &g_angle;

ParamDimension* GetParamDim(ParamDim d) {
    switch (d) {
    case DIM_WORLD: return stdWorldDim;
    case DIM_SEGMENTS: return stdSegmentsDim;
    case DIM_PERCENT: return stdPercentDim;
    case DIM_COLOR255: return stdColor255Dim;
    case DIM_TIME: return stdTimeDim;
    case DIM_ANGLE: return stdAngleDegDim;
    case DIM_DEFAULT: break;
    }
    // DIM_DEFAULT, and any value the switch does not list, fall back to defaultDim.
    return defaultDim;
}
