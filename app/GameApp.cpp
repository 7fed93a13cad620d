/*
 * Resolves the content folder, picks one mode from the options and drives it, turning its ExitCode
 * into the process's integer. Start must come first: it creates the mode that Step and Finish use
 * without a check. When Start returns a code the run is already over, and a mode that was started
 * has had its Finish called there.
 */
#include "app/GameApp.h"

#include <cstdlib>

#include "app/DataLocator.h"
#include "app/DescribeKindsMode.h"
#include "app/LevelReportMode.h"
#include "app/PlayMode.h"
#include "app/ScreenshotSetMode.h"
#include "app/UpgradeMode.h"
#include "app/ValidateMode.h"
#include "engine/core/Log.h"

namespace hoophop {

namespace fs = std::filesystem;

fs::path GameApp::DataDirOf(const AppOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("HOOPHOP_DATA"); env && *env) return env;
    // The empty path is the signal for "not found" that Start tests.
    return DataLocator::Find(DataLocator::Candidates(DataLocator::Executable(), HOOPHOP_DATA_DIR)).value_or(fs::path());
}

GameApp::GameApp(AppOptions options) : _options(std::move(options)) {}
GameApp::~GameApp() = default;

int GameApp::Run() {
    if (auto code = Start()) return *code;
    while (Step()) {}
    return Finish();
}

// The order of the tests decides when several options are set: with both validate and levelReport,
// only the validation runs.
std::unique_ptr<AppMode> GameApp::ModeAsked() const {
    if (_options.upgrade)
        return std::make_unique<UpgradeMode>(_options.dataDir, _options.upgradeFiles, _options.upgradeTo,
                                             _options.upgradeInPlace);
    if (_options.validate) return std::make_unique<ValidateMode>(_options.dataDir);
    if (_options.describeKinds) return std::make_unique<DescribeKindsMode>(_options.describeOnly);
    if (_options.levelReport) return std::make_unique<LevelReportMode>(_options);
    if (!_options.screenshotSetDir.empty()) return std::make_unique<ScreenshotSetMode>(_options);
    return std::make_unique<PlayMode>(_options);
}

std::optional<int> GameApp::Start() {
    // Found once, before anything reads content: every step of the run (and every run this one
    // starts, which is handed --data) reads the same folder.
    _options.dataDir = DataDirOf(_options).string();
    if (_options.dataDir.empty()) {
        engine::Log::Error(
            DataLocator::NotFoundText(DataLocator::Candidates(DataLocator::Executable(), HOOPHOP_DATA_DIR)));
        return ToInt(ExitCode::CannotStart);
    }
    _mode = ModeAsked();
    // A mode that does not ask to continue is finished here, so no Step follows.
    if (_mode->Start() == StepResult::Continue) return std::nullopt;
    return ToInt(_mode->Finish());
}

bool GameApp::Step() { return _mode->Step() == StepResult::Continue; }

int GameApp::Finish() { return ToInt(_mode->Finish()); }

} // namespace hoophop
