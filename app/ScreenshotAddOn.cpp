/*
 * Saves a freshly drawn frame as a PNG at the end of a run; with no renderer there is no picture,
 * which counts as Ok.
 */
#include "app/ScreenshotAddOn.h"

#include "app/PlaySession.h"
#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"

namespace hoophop {

ExitCode ScreenshotAddOn::WriteOutputs(PlaySession& s) {
    if (!s.renderer) return ExitCode::Ok;
    s.DrawFrame();
    if (engine::Screenshot::ReadPixels().SavePng(_file)) return ExitCode::Ok;
    engine::Log::Error("cannot write the screenshot " + _file);
    return ExitCode::Failed;
}

} // namespace hoophop
