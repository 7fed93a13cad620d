#include "app/AppOptions.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    hoophop::AppOptions options;
    if (auto exitCode = hoophop::AppOptions::Parse(argc, argv, options)) return *exitCode;
    return hoophop::GameApp(std::move(options)).Run();
}
