#include "engine/platform/BrowserHaptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

constexpr int LIGHT[] = {10};
constexpr int MEDIUM[] = {25};
constexpr int HEAVY[] = {50};
constexpr int SUCCESS[] = {30, 70, 30};
constexpr int FAILURE[] = {60, 50, 60, 50, 60};

#ifdef __EMSCRIPTEN__
// JavaScript inside: the C++ formatter would break it.
// clang-format off
EM_JS(void, Vibrate, (const int* pattern, int count), {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
    // Refused without a gesture yet, or by a browser setting: a vibration is never worth a failure.
    try { navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count))); } catch (e) {}
});
// clang-format on
#endif

} // namespace

std::span<const int> BrowserHaptics::Pattern(HapticKind kind) {
    switch (kind) {
    case HapticKind::Success: return SUCCESS;
    case HapticKind::Failure: return FAILURE;
    case HapticKind::LightImpact: return LIGHT;
    case HapticKind::MediumImpact: return MEDIUM;
    case HapticKind::HeavyImpact: return HEAVY;
    }
    return {};
}

void BrowserHaptics::Play(HapticKind kind) {
    _log.Play(kind);
#ifdef __EMSCRIPTEN__
    std::span<const int> pattern = Pattern(kind);
    if (!pattern.empty()) Vibrate(pattern.data(), static_cast<int>(pattern.size()));
#endif
}

} // namespace engine
