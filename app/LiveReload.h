#pragma once
// --watch: the content folder watched while the game runs in a window. A save (once the writes
// of it have settled: ChangeDebounce) asks PlayMode, between two frames, to build the run afresh
// from the content as it now is: the same save, so the same level, and the run started again on
// the platform the player stood on. Content that cannot be loaded does not end the run: its
// problems are drawn in the window (ErrorOverlay) until a later save mends them.
//
// Editors' own files beside the content (hidden ones or in hidden folders, backups ending in '~', swap and temporary
// files) are not content: a change to one of them rebuilds nothing.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ChangeDebounce.h"
#include "engine/platform/FileWatcher.h"

namespace engine {
class Renderer;
} // namespace engine

namespace hoophop {

class LiveReload {
public:
    using Clock = std::chrono::steady_clock;

    // Watches `dataDir`; null, with the reason on the error log, when it cannot.
    static std::unique_ptr<LiveReload> Open(const std::filesystem::path& dataDir);
    explicit LiveReload(std::unique_ptr<engine::FileWatcher> watcher);

    // Between frames: true once a save has settled, and the run is to be built afresh now.
    bool SaveSettled();
    // Whether a change of this file (relative to the content folder) is a change of content.
    static bool IsContent(const std::string& relativePath);

    // How the rebuild went: the content's problems as the report words them (none: it loaded),
    // and the platform the new run starts on (0: the menu, as a start).
    void Rebuilt(std::vector<std::string> problems, size_t platform);
    const std::vector<std::string>& Problems() const { return _problems; }
    // After every frame of the new run is drawn: once the run stands on its platform, says on the
    // diagnostic log how long after the save the picture came.
    void FrameDrawn(bool startPending);

private:
    std::unique_ptr<engine::FileWatcher> _watcher;
    engine::ChangeDebounce _debounce;
    std::vector<std::string> _problems;
    std::vector<std::string> _saved;         // the files of the save being answered
    std::optional<Clock::time_point> _seen;  // when it was first seen, until its picture is shown
    std::optional<Clock::time_point> _built; // when its run was built
    size_t _platform = 0;
};

} // namespace hoophop
