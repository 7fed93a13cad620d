#pragma once
// A mode that runs to its end in one call (Run) and has no frames of its own.
#include "app/AppMode.h"

namespace hoophop {

class OneShotMode : public AppMode {
public:
    StepResult Start() final {
        _code = Run();
        return _code == ExitCode::Ok ? StepResult::Stop : StepResult::Fail;
    }
    ExitCode Finish() final { return _code; }

protected:
    virtual ExitCode Run() = 0;

private:
    ExitCode _code = ExitCode::Ok;
};

} // namespace hoophop
