// The plug-in's user-visible texts.
#pragma once

namespace polytally::text {

inline constexpr const char* kName = "polytally";
inline constexpr const char* kCaption = "polytally";
// Shown by get_data when the host is older than 3.1; it then returns -1.
inline constexpr const char* kTooOld = "Sorry, polytally requires trueSpace 3.1 or higher.";
// Shown when the selection is not a polyhedron, with area and volume set to 0.
inline constexpr const char* kSelectPolyhedron = "Please select a Polyhedra";
inline constexpr const char* kTargetNotPositive = "Target Size Must Be Positive.";
// Shown whenever the unit text matches no entry in the unit table.
inline constexpr const char* kTypedUnit = "Please do not type into the Units box. It doesn't work like that.";
inline constexpr const char* kNotANumber = "Please enter a number for the Target Size.";
inline constexpr const char* kAboutCaption = "About polytally 1.0";
inline constexpr const char* kAboutText = "Discover the dimensions of your mesh";

} // namespace polytally::text
