#pragma once
// What one step of a run says of the run: it goes on, it is over as asked, or it is over because
// something failed. The host's loop stops at either of the last two; how the run ended is then
// told by the mode's exit code (AppMode::Finish).
namespace hoophop {

enum class StepResult { Continue, Stop, Fail };

} // namespace hoophop
