#pragma once
// Something a play run does beside play itself, asked for on the command line: the bot, the
// screenshot tour, the last frame's picture, the scene dump. PlayMode installs each once the
// content is loaded, steps each at the start of every frame (after the input state was cleared
// and the input script applied), shows each the drawn frame before it is swapped, and at the end
// has each write its outputs and then say how the run went by its measure.
#include "app/ExitCode.h"
#include "app/StepResult.h"
#include "engine/input/Input.h"

namespace hoophop {

struct PlaySession;

class PlayAddOn {
public:
    virtual ~PlayAddOn() = default;
    // Once, before the first frame: what it makes and listens to on the engine and the content.
    virtual void Install(PlaySession& session) {}
    // Every frame: Continue, or the run is over (Stop) or has failed (Fail) after this frame.
    virtual StepResult Step(engine::InputState& input) { return StepResult::Continue; }
    // Every drawn frame, still in the back buffer.
    virtual void Drawn(PlaySession& session) {}
    // When the run is over, every add-on in turn: Failed when what it writes could not be written.
    virtual ExitCode WriteOutputs(PlaySession& session) { return ExitCode::Ok; }
    // Once every output is written, in turn until one says other than Ok: how the run went.
    virtual ExitCode Verdict(const PlaySession& session) { return ExitCode::Ok; }
};

} // namespace hoophop
