#include <memory>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "engine/platform/MainLoop.h"

int main(int argc, char** argv) {
    hoophop::AppOptions options;
    if (auto exitCode = hoophop::AppOptions::Parse(argc, argv, options)) return *exitCode;
    // Shared with the loop: in the browser the frames go on after main() has returned.
    auto app = std::make_shared<hoophop::GameApp>(std::move(options));
    if (auto exitCode = app->Start()) return *exitCode;
    return engine::MainLoop::Run([app] { return app->Step(); }, [app] { return app->Finish(); });
}
