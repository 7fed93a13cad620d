#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "app/StopSignals.h"
#include "engine/platform/MainLoop.h"

int main(int argc, char** argv) {
    // Standard output gets its buffer before anything is written, in the mode it would have had:
    // the C library would allocate one at the first line, which a bot's report prints in play.
    // process-wide: standard output's buffer, for as long as the program writes to it
    static char outBuffer[BUFSIZ];
    std::setvbuf(stdout, outBuffer, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, sizeof outBuffer);
    hoophop::AppOptions options;
    if (auto exitCode = hoophop::AppOptions::Parse(argc, argv, options)) return *exitCode;
    // Shared with the loop: in the browser the frames go on after main() has returned.
    hoophop::StopSignals::Install();
    auto app = std::make_shared<hoophop::GameApp>(std::move(options));
    int exitCode = 0;
    if (auto early = app->Start()) exitCode = *early;
    else exitCode = engine::MainLoop::Run([app] { return app->Step(); }, [app] { return app->Finish(); });
    if (engine::MainLoop::HostPacesFrames()) return exitCode; // the page plays on
    app.reset(); // the save has stored its last change, a throwaway save folder is gone
    hoophop::StopSignals::EndAsReceived();
    return exitCode;
}
