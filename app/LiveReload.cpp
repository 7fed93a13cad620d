/*
 * Collects file notices into settled saves and logs how long each took to reach the screen. The
 * frame loop polls SaveSettled; after a true result the caller rebuilds, passes the outcome to
 * Rebuilt and then reports frames to FrameDrawn. The saved names and the two times link these
 * calls, so their order matters.
 */
#include "app/LiveReload.h"

#include "engine/core/Log.h"

namespace hoophop {

namespace {
bool EndsWith(const std::string& s, const char* end) {
    std::string e(end);
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}
// The files of a save, the first few by name.
std::string Listed(const std::vector<std::string>& files) {
    // Five files read as "a, b, c and 2 more".
    std::string out;
    for (size_t i = 0; i < files.size() && i < 3; ++i) out += (i ? ", " : "") + files[i];
    if (files.size() > 3) out += " and " + std::to_string(files.size() - 3) + " more";
    return out;
}
long Milliseconds(LiveReload::Clock::duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}
} // namespace

std::unique_ptr<LiveReload> LiveReload::Open(const std::filesystem::path& dataDir) {
    std::string error;
    auto watcher = engine::FileWatcher::Open(dataDir, error);
    if (!watcher) {
        engine::Log::Error("--watch: cannot watch the content: " + error);
        return nullptr;
    }
    engine::Log::Info(std::string("--watch: watching ") + dataDir.string() + " (" + watcher->Method() +
                      "); a saved file rebuilds the level where the player stands");
    return std::make_unique<LiveReload>(std::move(watcher));
}

LiveReload::LiveReload(std::unique_ptr<engine::FileWatcher> watcher) : _watcher(std::move(watcher)) {}

bool LiveReload::IsContent(const std::string& path) {
    // Tested first, because this marker stands for the whole folder and must not be judged as a
    // file name.
    if (path == engine::FileWatcher::EVERYTHING) return true;
    // Without a slash the search gives npos, and adding 1 wraps it to 0, so the whole path is the
    // name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // The empty test comes first because the others read the first and last characters. A leading
    // dot in any folder of the path also rules the file out.
    if (name.empty() || name[0] == '.' || name.back() == '~' || path[0] == '.' || path.find("/.") != std::string::npos)
        return false;
    // A probe file some editors write to test the folder, their swap files and temporary copies.
    if (name == "4913") return false;
    for (const char* end : {".swp", ".swx", ".tmp", ".bak"})
        if (EndsWith(name, end)) return false;
    return true;
}

// Needs calling even when no file changes, since the wait after the last notice is only noticed by
// asking the debounce again.
bool LiveReload::SaveSettled() {
    const auto now = Clock::now();
    std::vector<std::string> content;
    for (auto& path : _watcher->Changes())
        if (IsContent(path)) content.push_back(std::move(path));
    // Read before Note, to tell the first notice of a batch from later ones: with notices at 0 and
    // 40 ms, the save time stays at 0.
    const bool wasPending = _debounce.Pending();
    _debounce.Note(content, now);
    // The time of the save is when the first of its notices came, so the wait counts in it.
    if (!wasPending && _debounce.Pending()) _seen = now;
    auto batch = _debounce.Settled(now);
    if (!batch) return false;
    _saved = std::move(*batch);
    return true;
}

void LiveReload::Rebuilt(std::vector<std::string> problems, size_t platform) {
    _problems = std::move(problems);
    _platform = platform;
    _built = Clock::now();
    if (!_problems.empty()) {
        engine::Log::Info("--watch: " + Listed(_saved) + " saved; the content has problems, shown in the window");
        // No rebuilt level will appear for this save, so its time is dropped and FrameDrawn does
        // not log one.
        _seen.reset();
    }
}

void LiveReload::FrameDrawn(bool startPending) {
    // While a start is pending the frame does not show the new level yet, so both times are kept
    // for a later frame.
    if (!_seen || !_built || startPending) return;
    const auto now = Clock::now();
    std::string where = _platform > 0 ? "at platform " + std::to_string(_platform) : "at the menu";
    // Both figures count from the first notice: a run built at 180 ms and drawn at 230 ms logs 230
    // and 180.
    engine::Log::Info("--watch: " + Listed(_saved) + " saved; the level rebuilt " + where + " is on screen " +
                      std::to_string(Milliseconds(now - *_seen)) + " ms after the save (the run built at " +
                      std::to_string(Milliseconds(*_built - *_seen)) + " ms)");
    // Clearing both times keeps the following frames from logging the same rebuild again.
    _seen.reset();
    _built.reset();
}

} // namespace hoophop
