#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace engine {

RenderScale::RenderScale(bool automatic, float scale, float low, float high)
    : _automatic(automatic), _scale(scale), _low(low), _high(high) {
    // Room for every frame kept, taken once: noting a frame never allocates.
    if (automatic) {
        _frames.reserve(MAX_FRAMES);
        _sorted.reserve(MAX_FRAMES);
    }
}

RenderScale RenderScale::Fixed(float scale) {
    float s = std::isfinite(scale) ? std::clamp(scale, MIN_SCALE, MAX_SCALE) : MAX_SCALE;
    return RenderScale(false, s, s, s);
}

RenderScale RenderScale::Automatic(float low, float high) {
    if (!std::isfinite(low)) low = AUTO_MIN;
    if (!std::isfinite(high)) high = AUTO_MAX;
    low = std::clamp(low, MIN_SCALE, MAX_SCALE);
    high = std::clamp(high, low, MAX_SCALE);
    return RenderScale(true, high, low, high);
}

std::optional<RenderScale> RenderScale::Parse(std::string_view text) {
    if (text == "auto") return Automatic();
    // Digits and one point only: no sign, exponent, "inf" or "nan" that a number reader takes.
    if (text.empty() || text.size() > 16 || text.find_first_not_of("0123456789.") != std::string_view::npos ||
        std::count(text.begin(), text.end(), '.') > 1 || text == ".")
        return std::nullopt;
    const std::string copy(text);
    const float value = std::strtof(copy.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    if (value < MIN_SCALE || value > MAX_SCALE) return std::nullopt;
    return Fixed(value);
}

void RenderScale::NoteFrame(double milliseconds) {
    if (!_automatic || !std::isfinite(milliseconds) || milliseconds < 0.0) return;
    if (_settling > 0) {
        --_settling;
        return;
    }
    if (_frames.size() == MAX_FRAMES) _frames.erase(_frames.begin(), _frames.begin() + MAX_FRAMES / 2);
    _frames.push_back(static_cast<float>(milliseconds));
}

float RenderScale::Snap(float scale) const {
    float snapped = std::round(scale / STEP) * STEP;
    return std::clamp(snapped, _low, _high);
}

bool RenderScale::AtRest() {
    if (!_automatic || _frames.size() < static_cast<size_t>(MIN_FRAMES)) return false;
    _sorted.assign(_frames.begin(), _frames.end());
    auto middle = _sorted.begin() + static_cast<std::ptrdiff_t>(_sorted.size() / 2);
    std::nth_element(_sorted.begin(), middle, _sorted.end());
    const double median = *middle;

    float next = _scale;
    const float droppedFrom = std::exchange(_droppedFrom, 0.0f);
    if (droppedFrom > 0.0f && median > _beforeDrop * NO_GAIN) {
        _pixelsPay = false;
        return Change(droppedFrom);
    }
    // The fill is what grows with the scale: a frame's cost is taken as proportional to its
    // pixels, the square of the scale.
    const auto forBudget = [&] { return _scale * static_cast<float>(std::sqrt(BUDGET_MS / std::max(median, 0.01))); };
    if (median > FRAME_MS * SLOW_MARGIN) {
        if (!_pixelsPay) return Change(_scale);
        _tooSlow = _tooSlow > 0.0f ? std::min(_tooSlow, _scale) : _scale;
        // At least one step down, or a frame just past the margin would never move it.
        next = std::min(Snap(std::floor(forBudget() / STEP) * STEP), _scale - STEP);
        _droppedFrom = _scale;
        _beforeDrop = median;
    } else if (median < BUDGET_MS * FAST_MARGIN) {
        next = Snap(std::floor(forBudget() / STEP) * STEP);
        if (_tooSlow > 0.0f) next = std::min(next, _tooSlow - STEP);
        next = std::max(next, _scale); // fast frames never lower it
    }
    if (std::clamp(next, _low, _high) == _scale) _droppedFrom = 0.0f; // at the bound: nothing dropped
    return Change(std::clamp(next, _low, _high));
}

bool RenderScale::Change(float next) {
    _frames.clear();
    if (next == _scale) return false;
    _scale = next;
    _settling = SETTLE_FRAMES;
    return true;
}

void RenderScale::ForgetLimits() {
    _tooSlow = 0.0f;
    _droppedFrom = 0.0f;
    _pixelsPay = true;
    _frames.clear();
    _settling = SETTLE_FRAMES;
}

} // namespace engine
