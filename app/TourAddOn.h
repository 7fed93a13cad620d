#pragma once
// The screenshot tour of one shape of the screenshot set (--screenshot-tour PREFIX, given by
// --screenshot-set): the tour (ScreenshotTour) walks the screens, and at each of its stops this
// writes the drawn frame as PREFIX-<shot>.png with its layout beside it as PREFIX-<shot>.json,
// and prints the picture's path. The run fails when the tour did not finish, met a fault, or a
// file could not be written.
#include <memory>
#include <string>

#include "app/PlayAddOn.h"
#include "game/tools/ScreenshotTour.h"

namespace hoophop {

class TourAddOn : public PlayAddOn {
public:
    explicit TourAddOn(std::string prefix) : _prefix(std::move(prefix)) {}

    void Install(PlaySession& session) override;
    StepResult Step(engine::InputState& input) override;
    void Drawn(PlaySession& session) override;
    ExitCode Verdict(const PlaySession& session) override;

private:
    void WriteShot(PlaySession& session, const std::string& shot);

    std::string _prefix;
    std::unique_ptr<ScreenshotTour> _tour;
    bool _shotsFailed = false;
};

} // namespace hoophop
