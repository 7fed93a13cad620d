#include "engine/platform/Platform.h"

#include <cstdio>

#include "engine/core/Errors.h"
#include "engine/platform/BrowserHaptics.h"
#include "engine/platform/BrowserStorage.h"
#include "engine/platform/EventLogAnalytics.h"
#include "engine/platform/EventLogHaptics.h"
#include "engine/platform/EventLogSocial.h"
#include "engine/platform/FilePreferences.h"
#include "engine/platform/MemoryPreferences.h"

namespace engine {
namespace {
// process-wide: the scoped current context, opened and closed by a Platform::Scope
PlatformServices* g_services = nullptr;

// Catches a bundle with a gap, where Current catches the lack of a bundle: with haptics left null,
// Haptics() throws "no haptics player is installed".
template <class T>
T& Require(const std::unique_ptr<T>& p, const char* what) {
    if (!p) throw Failure(std::string("no ") + what + " is installed");
    return *p;
}
PlatformServices& Current() {
    if (!g_services) throw Failure("no platform services are installed");
    return *g_services;
}

// The providers over a preferences file and the given event log; onStored runs after each
// change reached the preferences file.
PlatformServices OverFiles(const std::filesystem::path& prefsFile, std::unique_ptr<EventLog> events,
                           bool socialInitFails, bool editor, bool withBrowser, std::function<void()> onStored,
                           FilePreferences::Writes writes) {
    PlatformServices s;
    s.events = std::move(events);
    s.prefs = std::make_unique<FilePreferences>(prefsFile, std::move(onStored), writes);
    s.analytics = std::make_unique<EventLogAnalytics>(*s.events);
    s.social = std::make_unique<EventLogSocial>(*s.events, socialInitFails);
    s.haptics = std::make_unique<EventLogHaptics>(*s.events);
    s.app = std::make_unique<AppServices>(*s.events, editor, withBrowser);
    return s;
}

} // namespace

PlatformServices PlatformServices::Desktop(const std::filesystem::path& prefsFile,
                                           const std::filesystem::path& eventsFile, bool socialInitFails, bool editor,
                                           bool withBrowser) {
    // The desktop's stores are written off the main thread: a frame never waits for the disk.
    return OverFiles(prefsFile, std::make_unique<EventLog>(eventsFile), socialInitFails, editor, withBrowser, {},
                     FilePreferences::Writes::OnAWriterThread);
}

PlatformServices PlatformServices::Browser(const std::filesystem::path& prefsFile, bool socialInitFails, bool editor) {
    // The page's console is where a person (or a test) reads what the game sent. A file would
    // either sit in the persisted store, copied to the browser's storage with every save, or
    // grow in memory for as long as the page plays.
    auto events =
        EventLog::ObserverOnly([](const std::string& line) { std::fprintf(stderr, "event %s\n", line.c_str()); });
    PlatformServices s = OverFiles(prefsFile, std::move(events), socialInitFails, editor, true, BrowserStorage::Persist,
                                   FilePreferences::Writes::OnTheCaller);
    s.haptics = std::make_unique<BrowserHaptics>(*s.events);
    return s;
}

PlatformServices PlatformServices::Native(const std::filesystem::path& prefsFile,
                                          const std::filesystem::path& eventsFile, bool socialInitFails, bool editor,
                                          bool withBrowser) {
#ifdef __EMSCRIPTEN__
    (void)withBrowser; // a page always has its browser
    (void)eventsFile;  // and its console is the event log
    return Browser(prefsFile, socialInitFails, editor);
#else
    return Desktop(prefsFile, eventsFile, socialInitFails, editor, withBrowser);
#endif
}

PlatformServices PlatformServices::InMemory(bool socialInitFails, const std::filesystem::path& eventsFile) {
    PlatformServices s;
    s.events = std::make_unique<EventLog>(eventsFile);
    s.prefs = std::make_unique<MemoryPreferences>();
    s.analytics = std::make_unique<EventLogAnalytics>(*s.events);
    s.social = std::make_unique<EventLogSocial>(*s.events, socialInitFails);
    s.haptics = std::make_unique<EventLogHaptics>(*s.events);
    s.app = std::make_unique<AppServices>(*s.events, false);
    return s;
}

// Scopes must end in reverse order, as nested locals do: with B opened inside A, B's end brings
// back A, and A's end brings back null.
Platform::Scope::Scope(PlatformServices services) : _services(std::move(services)), _previous(g_services) {
    g_services = &_services;
}
// Runs before the members are destroyed, so the global has already left these services when they
// go.
Platform::Scope::~Scope() { g_services = _previous; }

PreferencesStore& Platform::Prefs() { return Require(Current().prefs, "preferences store"); }
AnalyticsSdk& Platform::Analytics() { return Require(Current().analytics, "analytics SDK"); }
SocialSdk& Platform::Social() { return Require(Current().social, "social SDK"); }
HapticsPlayer& Platform::Haptics() { return Require(Current().haptics, "haptics player"); }
AppServices& Platform::App() { return Require(Current().app, "application services"); }
EventLog& Platform::Events() { return Require(Current().events, "event log"); }
bool Platform::Installed() { return g_services != nullptr; }

} // namespace engine
