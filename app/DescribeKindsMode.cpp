#include "app/DescribeKindsMode.h"

#include <iostream>

#include "engine/content/KindReference.h"
#include "engine/core/Log.h"
#include "game/GameSeam.h"

namespace hoophop {

ExitCode DescribeKindsMode::Run() {
    std::vector<std::string> unknown;
    std::cout << engine::KindReference(GameTypeRegistry()).Describe(_only, unknown);
    for (const auto& u : unknown) engine::Log::Error("--describe-kinds: " + u);
    return unknown.empty() ? ExitCode::Ok : ExitCode::BadCommandLine;
}

} // namespace hoophop
