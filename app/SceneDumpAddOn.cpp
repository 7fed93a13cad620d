/*
 * Writes the scene at the end of a run as JSON indented by two spaces.
 */
#include "app/SceneDumpAddOn.h"

#include <fstream>

#include "app/PlaySession.h"
#include "engine/content/SceneDump.h"
#include "engine/core/Log.h"

namespace hoophop {

ExitCode SceneDumpAddOn::WriteOutputs(PlaySession& s) {
    std::ofstream out(_file);
    out << engine::DumpScene(s.engine->GetScene()).dump(2) << "\n";
    // Closing flushes, so the test below catches a failed last write too.
    out.close();
    if (out) return ExitCode::Ok;
    engine::Log::Error("cannot write the scene dump to " + _file);
    return ExitCode::Failed;
}

} // namespace hoophop
