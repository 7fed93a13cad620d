#pragma once
// The platform services the game runs on, chosen at start-up: the preferences store, the
// analytics and social SDKs, the haptics player and the application services. Each has a real
// provider (on desktop: a file, or one JSON line per event in the event log) and tests install
// their own. Using a service that was never installed fails.
#include <filesystem>
#include <memory>

#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/HapticsPlayer.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/SocialSdk.h"

namespace engine {

struct PlatformServices {
    std::unique_ptr<EventLog> events;
    std::unique_ptr<PreferencesStore> prefs;
    std::unique_ptr<AnalyticsSdk> analytics;
    std::unique_ptr<SocialSdk> social;
    std::unique_ptr<HapticsPlayer> haptics;
    std::unique_ptr<AppServices> app;

    // Desktop providers: preferences in `prefsFile`, every SDK event appended to `eventsFile`
    // (memory only when empty); web addresses go to the desktop's browser only `withBrowser`.
    static PlatformServices Desktop(const std::filesystem::path& prefsFile, const std::filesystem::path& eventsFile,
                                    bool socialInitFails = false, bool editor = false, bool withBrowser = false);
    // The browser's providers: the desktop's preferences file, kept in the page's persistent
    // store (BrowserStorage) after every change; the event log is the page's console only,
    // never a file copied with the save; haptics also vibrate (BrowserHaptics).
    static PlatformServices Browser(const std::filesystem::path& prefsFile, bool socialInitFails = false,
                                    bool editor = false);
    // The providers of the platform this build runs on: Browser() in a page, else Desktop().
    static PlatformServices Native(const std::filesystem::path& prefsFile, const std::filesystem::path& eventsFile,
                                   bool socialInitFails = false, bool editor = false, bool withBrowser = false);
    // In-memory providers for tests: nothing touches the disk, except the event lines when given
    // an `eventsFile`: they are then appended to it, as the desktop's are, and not kept.
    static PlatformServices InMemory(bool socialInitFails = false, const std::filesystem::path& eventsFile = {});
};

class Platform {
public:
    // Installs services for the lifetime of the returned guard; the previous ones come back
    // when it ends.
    class Scope {
    public:
        explicit Scope(PlatformServices services);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        PlatformServices& Services() { return _services; }

    private:
        PlatformServices _services;
        PlatformServices* _previous;
    };

    static PreferencesStore& Prefs();
    static AnalyticsSdk& Analytics();
    static SocialSdk& Social();
    static HapticsPlayer& Haptics();
    static AppServices& App();
    static EventLog& Events();
    static bool Installed();
};

} // namespace engine
