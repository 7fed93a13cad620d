#include "engine/core/FloatText.h"

#include <cstdlib>

#include <fmt/format.h>

namespace engine::FloatText {

// fmt rather than std::to_chars: older standard libraries (the browser build's) have no floating
// to_chars, and fmt's shortest form is the same one.
std::string Shortest(float f) { return fmt::format("{}", f); }

double ShortestAsDouble(float f) { return std::strtod(Shortest(f).c_str(), nullptr); }

} // namespace engine::FloatText
