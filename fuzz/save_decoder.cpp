// The save decoder on any bytes: it never throws or crashes, and what it keeps is what it says it
// keeps: the good keys of an object, stored again and read back, come back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/PreferencesDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > engine::PreferencesDecoder::MAX_FILE_BYTES) return -1; // refused before decoding
    std::string text(reinterpret_cast<const char*>(data), size);
    auto result = engine::PreferencesDecoder::Decode(text);
    if (!result.problem.empty()) {
        if (!result.values.empty() || !result.badKeys.empty()) std::abort();
        return 0;
    }
    // What FilePreferences writes for these values.
    auto again = engine::PreferencesDecoder::Decode(nlohmann::json(result.values).dump(2) + "\n");
    if (!again.problem.empty() || !again.badKeys.empty() || again.values != result.values) std::abort();
    return 0;
}
