#pragma once
// The application-level services the game asks of its host: open a web address (the privacy
// policy, a store page), whether it runs inside the editor (developer builds show extra things),
// and the frame rate it would like (the frame pacing reads the stored request).
//
// OpenUrl records every request on the event log as {"open_url": <address>, "sdk": "app"}, the
// empty address included, so a person or a test sees exactly what the game asked for. Only
// http and https addresses without spaces or control characters are ever opened; anything else
// is refused with one error line (and "refused": <reason> on its log line), so content can never
// make the game open a local file or run a script. A run with a browser (a windowed run) hands
// the address to SDL's URL opener, which starts the desktop's handler with the address as its
// one argument, never through a shell; a run without one (headless, tests) only records it.
// "Inside the editor" is the --editor flag given at start-up; developer keys are --dev.
#include <string>

#include "engine/platform/EventLog.h"

namespace engine {

class AppServices {
public:
    // What TargetFrameRate() says before any request: the platform's own default.
    static constexpr int DEFAULT_FRAME_RATE = -1;

    explicit AppServices(EventLog& log, bool isEditor = false, bool withBrowser = false)
        : _log(log), _isEditor(isEditor), _withBrowser(withBrowser) {}
    virtual ~AppServices() = default;
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    virtual void OpenUrl(const std::string& url);
    // A page shipped beside the game (the privacy statement), by its plain file name: in a page
    // with its browser it opens in a new tab at that name beside the game's own page and the
    // answer is true; a desktop game has no page beside it, so nothing opens and the answer is
    // false (the caller shows what it has instead). Only a name of lowercase letters, digits and
    // dashes ending in ".html" is ever opened, so content cannot steer it out of the game's own
    // folder or into a script; anything else is refused with one error line. Every request is
    // recorded as {"open_page": <name>, "opened": <bool>, "sdk": "app"} (and "refused": <reason>).
    virtual bool OpenPageBesideGame(const std::string& name);
    static bool IsPageName(const std::string& name);
    virtual bool IsEditor() const { return _isEditor; }
    virtual void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    virtual int TargetFrameRate() const { return _targetFrameRate; }
    // Developer-only keys (walking to the next waypoint) work only when this is on.
    bool DeveloperKeys() const { return _developerKeys; }
    void SetDeveloperKeys(bool on) { _developerKeys = on; }

    // http:// or https:// (any case) followed by something, with no spaces or control characters.
    static bool IsOpenableUrl(const std::string& url);
    // Why OpenUrl would refuse an address; empty when it would open it.
    static std::string UrlRefusal(const std::string& url);

private:
    EventLog& _log;
    bool _isEditor;
    bool _withBrowser;
    int _targetFrameRate = DEFAULT_FRAME_RATE;
    bool _developerKeys = false;
};

} // namespace engine
