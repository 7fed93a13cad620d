#pragma once
// Floats written through their shortest decimal form, so a data file or an event says 0.1 rather
// than the 0.10000000149011612 a float widened to double would print; reading the text back
// gives the same float.
#include <string>

namespace engine::FloatText {

// The shortest text that reads back as f ("0.1", "1e+10"); f must be finite.
std::string Shortest(float f);
// The double nearest that text: what a JSON writer should be given for f.
double ShortestAsDouble(float f);

} // namespace engine::FloatText
