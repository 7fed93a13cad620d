/*
 * Runs a screenshot tour inside a play session. Install has to come first, since it makes the tour
 * the other methods use; Step then moves it on, and Drawn writes a shot when the tour has one
 * waiting. A failed file leaves the tour running and shows only in the verdict.
 */
#include "app/TourAddOn.h"

#include <cstdio>
#include <fstream>

#include "app/PlaySession.h"
#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/CanvasLayout.h"
#include "game/GameSeam.h"

namespace hoophop {

void TourAddOn::Install(PlaySession& s) {
    _tour = std::make_unique<ScreenshotTour>(*s.engine);
    // The listener keeps a bare pointer, so the tour must live as long as baskets can be
    // announced.
    ListenToChannel(*s.content, BASKET_CHANNEL, [t = _tour.get()] { t->OnBasket(); });
}

StepResult TourAddOn::Step(engine::InputState& input) {
    _tour->Step(input);
    if (!_tour->Done()) return StepResult::Continue;
    return _tour->Failure().empty() ? StepResult::Stop : StepResult::Fail;
}

void TourAddOn::Drawn(PlaySession& s) {
    if (auto shot = _tour->TakeShot()) WriteShot(s, *shot);
}

void TourAddOn::WriteShot(PlaySession& s, const std::string& shot) {
    std::string png = _prefix + "-" + shot + ".png";
    std::string layout = _prefix + "-" + shot + ".json";
    if (!engine::Screenshot::ReadPixels().SavePng(png)) {
        engine::Log::Error("cannot write the screenshot " + png);
        _shotsFailed = true;
        return;
    }
    glm::vec2 screen(s.renderer->ViewportSize());
    engine::CanvasLayout drawn;
    drawn.Build(s.engine->GetScene(), screen);
    std::ofstream out(layout);
    out << ScreenshotTour::Describe(drawn, screen, shot).dump(1) << "\n";
    out.close();
    if (!out) {
        engine::Log::Error("cannot write " + layout);
        _shotsFailed = true;
        return;
    }
    // Printed only once both files are written, and flushed so a reader on a pipe gets it at once.
    std::printf("%s\n", png.c_str());
    std::fflush(stdout);
}

ExitCode TourAddOn::Verdict(const PlaySession&) {
    // A tour cut short before Done counts as failed.
    return !_tour->Done() || !_tour->Failure().empty() || _shotsFailed ? ExitCode::Failed : ExitCode::Ok;
}

} // namespace hoophop
