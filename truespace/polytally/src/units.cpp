#include "units.h"

#include <array>

namespace polytally {

namespace {

// The factors are kept as published with the tool (not recomputed), so the
// display and target factors of a unit are not exact inverses.
constexpr std::array<Unit, 9> kUnits{{
    {"Meters", 1, 1, 1, 1},
    {"MilliMtrs", 1e6, 1e9, 1e-6, 1e-9},
    {"CentiMtrs", 1e4, 1e6, 0.0001, 1e-6},
    {"KiloMtrs", 1e-6, 1e-9, 1e6, 1e9},
    {"Inches", 1549.997, 61023.38, 0.00064516254, 0.000016387163},
    {"Feet", 10.763911, 35.31467, 0.09290303, 0.028316844},
    {"Yards", 1.1959901, 1.3079507, 0.83612734, 0.7645548},
    {"Miles", 3.8610193e-7, 2.3991253e-10, 2589989.75, 4.1681856e9},
    {"Points", 8035216.5, 22776991744.0, 1.2445216e-7, 4.3903953e-11},
}};

} // namespace

std::span<const Unit> units() { return kUnits; }

const Unit* find_unit(std::string_view name) {
    for (const Unit& u : kUnits)
        if (u.name == name)
            return &u;
    return nullptr;
}

} // namespace polytally
