/*
 * Turns each social call into one event-log line, and keeps the hide callback from Init so that
 * SimulateHidden can fire it later. Events without a value try the log's reusable buffer first;
 * the others are built as JSON.
 */
#include "engine/platform/EventLogSocial.h"

#include "engine/core/FloatText.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
// A float written through its shortest decimal form (1.1, not 1.100000023841858).
nlohmann::json Number(float f) {
    // JSON has no NaN or infinity, so these are logged as null.
    if (!std::isfinite(f)) return nullptr;
    return FloatText::ShortestAsDouble(f);
}
} // namespace

void EventLogSocial::Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame) {
    _onHide = std::move(onHideGame);
    // Set before the callback, which runs after a failed init too, so being called back does not
    // mean success.
    _initialized = !_failInit;
    _log.Write({{"sdk", "social"}, {"event", "init"}, {"ok", !_failInit}});
    if (onInitComplete) onInitComplete();
}

void EventLogSocial::ActivateApp() { _log.Write({{"sdk", "social"}, {"event", "activate_app"}}); }

void EventLogSocial::SetAdvertiserTrackingEnabled(bool enabled) {
    _log.Write({{"sdk", "social"}, {"event", "advertiser_tracking"}, {"enabled", enabled}});
}

void EventLogSocial::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                 const nlohmann::json& parameters) {
    // A level's event is sent on the frame it is won: plain events go into the log's buffer.
    if (!valueToSum && (parameters.is_null() || parameters.is_object())) {
        JsonLine& text = _log.Line().Begin();
        // Keys are added in alphabetical order by hand, to match what Write prints.
        text.Text("event", name);
        if (parameters.is_null()) text.Open("params").Close();
        else text.Value("params", parameters);
        text.Text("sdk", "social");
        // A line that is not plain falls through to the JSON path, so the event is logged once
        // either way.
        if (text.Plain()) return _log.WriteText(text.End());
    }
    nlohmann::json line = {
        {"sdk", "social"}, {"event", name}, {"params", parameters.is_null() ? nlohmann::json::object() : parameters}};
    if (valueToSum) line["value"] = Number(*valueToSum);
    _log.Write(line);
}

void EventLogSocial::SimulateHidden(bool isGameShown) {
    if (_onHide) _onHide(isGameShown);
}

} // namespace engine
