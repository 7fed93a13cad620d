#include "engine/platform/AppServices.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

bool AppServices::IsPageName(const std::string& name) {
    constexpr const char* SUFFIX = ".html";
    constexpr size_t SUFFIX_SIZE = 5;
    if (name.size() <= SUFFIX_SIZE || name.size() > 64 ||
        name.compare(name.size() - SUFFIX_SIZE, SUFFIX_SIZE, SUFFIX) != 0)
        return false;
    return std::all_of(name.begin(), name.end() - SUFFIX_SIZE,
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

bool AppServices::OpenPageBesideGame(const std::string& name) {
    nlohmann::json line = {{"sdk", "app"}, {"open_page", name}};
    if (!IsPageName(name)) {
        line["opened"] = false;
        line["refused"] = "only a plain page name (lowercase letters, digits, dashes, .html) is opened";
        _log.Write(line);
        Log::Error("OpenPageBesideGame refused '" + Printable(name) + "': not a plain page name");
        return false;
    }
#ifdef __EMSCRIPTEN__
    bool opened = _withBrowser;
#else
    bool opened = false;
#endif
    line["opened"] = opened;
    _log.Write(line);
#ifdef __EMSCRIPTEN__
    // Resolved against the game's own page, so it is always the file beside it; cut off from
    // this tab as OpenUrl's pages are.
    if (opened) {
        // clang-format off
        EM_ASM({ window.open(new URL(UTF8ToString($0), document.baseURI).href, '_blank', 'noopener'); }, name.c_str());
        // clang-format on
    }
#endif
    return opened;
}

bool AppServices::IsOpenableUrl(const std::string& url) { return RefusalReason(url) == nullptr; }

std::string AppServices::UrlRefusal(const std::string& url) {
    const char* reason = RefusalReason(url);
    return reason ? reason : "";
}

void AppServices::OpenUrl(const std::string& url) {
    nlohmann::json line = {{"sdk", "app"}, {"open_url", url}};
    const char* reason = RefusalReason(url);
    if (reason) line["refused"] = reason;
    _log.Write(line);
    if (reason) {
        Log::Error("OpenUrl refused '" + Printable(url) + "': " + reason);
        return;
    }
    if (!_withBrowser) return;
#ifdef __EMSCRIPTEN__
    // In a page the address opens in a new tab, cut off from this one (SDL's opener would hand
    // the new page a handle on this one); the scheme check above keeps script addresses out.
    // JavaScript inside: the C++ formatter would break it.
    // clang-format off
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    // clang-format on
#else
    // SDL starts the handler itself (fork and exec of the desktop's opener with the address as
    // one argument, no shell) and waits for the intermediate child, so nothing is left behind.
    if (SDL_OpenURL(url.c_str()) != 0) Log::Error("OpenUrl could not open '" + Printable(url) + "': " + SDL_GetError());
#endif
}

} // namespace engine
