#include "engine/platform/AppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

extern char** environ;

namespace engine {
namespace {

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The address as it may appear inside one log line: control characters shown as '?', cut short.
std::string Printable(const std::string& url) {
    std::string out = url.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (url.size() > 200) out += "...";
    return out;
}

// Why an address may not be opened, or nullptr when it may.
const char* RefusalReason(const std::string& url) {
    size_t scheme = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (scheme == 0) return "only http:// and https:// addresses are opened";
    if (url.size() == scheme) return "the address has nothing after its scheme";
    bool unsafe = std::any_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    return unsafe ? "the address holds spaces or control characters" : nullptr;
}

} // namespace

AppServices::~AppServices() { ReapOpeners(); }

bool AppServices::IsOpenableUrl(const std::string& url) { return RefusalReason(url) == nullptr; }

void AppServices::OpenUrl(const std::string& url) {
    ReapOpeners();
    if (const char* reason = RefusalReason(url)) {
        Log::Error("OpenUrl refused '" + Printable(url) + "': " + reason);
        return;
    }
    _log.Write({{"sdk", "app"}, {"event", "open_url"}, {"url", url}});

#ifdef __EMSCRIPTEN__
    // In a page the address opens in a new tab, cut off from this one; the scheme check above
    // keeps script addresses out.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
#else
    const char* enabled = std::getenv("HOOPHOP_OPEN_URLS");
    if (!enabled || std::strcmp(enabled, "1") != 0) return;
    // The address is its own argv element and no shell is involved, so nothing in it is ever
    // interpreted as a command; the scheme check above keeps it from looking like an option.
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Error("OpenUrl could not run xdg-open for '" + Printable(url) + "': " + std::strerror(error));
        return;
    }
    _openers.push_back(pid);
#endif
}

// xdg-open hands the address to the browser and exits; waiting for it without blocking, on the
// next call and at shutdown, keeps it from lingering as a zombie.
void AppServices::ReapOpeners() {
    std::erase_if(_openers, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace engine
