// The units of the "Units" list and their conversion factors.
#pragma once

#include <span>
#include <string_view>

namespace polytally {

struct Unit {
    std::string_view name;
    double area_display;   // square metres -> unit
    double volume_display; // cubic metres -> unit
    double area_target;    // unit -> square metres
    double volume_target;  // unit -> cubic metres
};

// In the order of the list; the first is the default.
std::span<const Unit> units();

// The unit of that exact name, or null for text typed by hand.
const Unit* find_unit(std::string_view name);

} // namespace polytally
