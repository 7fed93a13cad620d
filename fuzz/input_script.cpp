// The input-script reader on any bytes, and the script it makes fed into the frames it names.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    engine::InputScript script = engine::InputScript::Parse(text, "fuzz.jsonl", errors);
    engine::InputState state;
    uint64_t last = std::min<uint64_t>(script.LastFrame(), 2000);
    for (uint64_t frame = 1; frame <= last; ++frame) {
        state.BeginFrame();
        script.Apply(frame, state);
        glm::vec2 p = state.MousePosition();
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
    }
    return 0;
}
