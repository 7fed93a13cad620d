#pragma once
// The application-level services the game asks of its host: open a web address (the privacy
// policy, a store page), whether it runs inside the editor (developer builds show extra things),
// and the frame rate it would like (the frame pacing reads the stored request).
//
// On desktop, OpenUrl records {"event":"open_url","sdk":"app","url":...} on the event log. Only
// http and https addresses are accepted; anything else is refused with one error line, so content
// can never make the game open a local file or run a script. A browser is started only when
// HOOPHOP_OPEN_URLS=1 is set, so tests and bots never pop windows: then xdg-open runs with the
// address as its one argument, spawned directly, never through a shell.
// "Inside the editor" is the --editor flag given at start-up; developer keys are --dev.
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/platform/EventLog.h"

namespace engine {

class AppServices {
public:
    // What TargetFrameRate() says before any request: the platform's own default.
    static constexpr int DEFAULT_FRAME_RATE = -1;

    explicit AppServices(EventLog& log, bool isEditor = false) : _log(log), _isEditor(isEditor) {}
    virtual ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    virtual void OpenUrl(const std::string& url);
    virtual bool IsEditor() const { return _isEditor; }
    virtual void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    virtual int TargetFrameRate() const { return _targetFrameRate; }
    // Developer-only keys (walking to the next waypoint) work only when this is on.
    bool DeveloperKeys() const { return _developerKeys; }
    void SetDeveloperKeys(bool on) { _developerKeys = on; }

    // http:// or https:// (any case) followed by something, with no spaces or control characters.
    static bool IsOpenableUrl(const std::string& url);

private:
    void ReapOpeners();

    EventLog& _log;
    bool _isEditor;
    int _targetFrameRate = DEFAULT_FRAME_RATE;
    bool _developerKeys = false;
    std::vector<pid_t> _openers;  // xdg-open children not yet waited for
};

} // namespace engine
