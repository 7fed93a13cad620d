/*
 * Checks a data folder in two stages and prints the outcome on standard output. The game's and
 * audio checks need content that loads, so they run only when the validator found no errors. Notes
 * come first, then the report's lines, then one closing line.
 */
#include "app/ValidateMode.h"

#include <iostream>

#include "app/ContentReport.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentValidator.h"
#include "game/GameSeam.h"
#include "game/tools/ContentChecks.h"

namespace hoophop {

ExitCode ValidateMode::Run() {
    ContentFindings found;
    std::vector<std::string> notes;
    found.errors = engine::ContentValidator::Validate(_dataDir, GameTypeRegistry(), LayerByName);
    if (found.errors.empty()) {
        engine::AssetDatabase content(_dataDir, GameTypeRegistry(), LayerByName);
        // Replaces `found` whole, which loses nothing as its errors were just seen to be empty.
        found = CheckGameContent(content, GAME_CONFIG, GAME_SCENE, &notes);
        for (auto& e : engine::AudioLibrary::Check(content)) found.errors.push_back(std::move(e));
    }
    for (const auto& n : notes) std::cout << n << "\n";
    ContentReport report(found.errors, found.warnings);
    for (const auto& line : report.Lines()) std::cout << line << "\n";
    // Made to follow other text: nothing for 0, ", 1 warning" for 1, ", 3 warnings" for 3.
    const std::string warnings = report.Warnings() == 0   ? ""
                                 : report.Warnings() == 1 ? ", 1 warning"
                                                          : ", " + std::to_string(report.Warnings()) + " warnings";
    // Warnings are counted in the closing line but do not fail the run.
    if (report.Causes() > 0) {
        std::cout << report.Causes() << (report.Causes() == 1 ? " problem" : " problems") << warnings << " in "
                  << _dataDir.string() << "\n";
        return ExitCode::Failed;
    }
    std::cout << "content is clean" << warnings << ": " << _dataDir.string() << "\n";
    return ExitCode::Ok;
}

} // namespace hoophop
