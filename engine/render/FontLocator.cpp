#include "engine/render/FontLocator.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

namespace engine {

namespace {

constexpr const char* FAMILY = "DejaVu Sans";

#ifndef __EMSCRIPTEN__
// The configuration's best match for the family in that weight, only when it is that family:
// a match always comes back, a stand-in font when the family is not installed, and the
// interface's text is measured for this one.
std::string FromFontConfig(FontWeight weight) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FAMILY));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* family = nullptr;
        FcChar8* path = nullptr;
        int matchedWeight = 0;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) == FAMILY &&
            (matchedWeight >= FC_WEIGHT_BOLD) == (weight == FontWeight::Bold))
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}
#endif

} // namespace

const char* FontLocator::FileName(FontWeight weight) {
    return weight == FontWeight::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

std::vector<std::string> FontLocator::FolderCandidates(const std::string& fileName, const std::string& dataDirs) {
    // Where Debian, Fedora and Arch put the family's files, under each data folder in turn.
    static constexpr const char* FOLDERS[] = {"fonts/truetype/dejavu", "fonts/dejavu-sans-fonts", "fonts/dejavu",
                                              "fonts/TTF"};
    const std::string dirs = dataDirs.empty() ? "/usr/local/share:/usr/share" : dataDirs;
    std::vector<std::string> places;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // The XDG rules take only absolute folders: a relative one would follow the working folder.
        if (!dir.empty() && dir.front() == '/') {
            while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
            for (const char* folder : FOLDERS) places.push_back(dir + "/" + folder + "/" + fileName);
        }
        start = end + 1;
    }
    return places;
}

std::string FontLocator::Find(FontWeight weight) {
#ifndef __EMSCRIPTEN__
    if (std::string file = FromFontConfig(weight); !file.empty()) return file;
#endif
    const char* env = std::getenv("XDG_DATA_DIRS");
    const auto places = FolderCandidates(FileName(weight), env ? env : "");
    for (const auto& place : places) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(place, ec)) return place;
    }
    std::string looked;
    for (const auto& place : places) looked += (looked.empty() ? "" : ", ") + place;
    Log::Error(std::string("font ") + FileName(weight) + " not found: the font configuration has no " + FAMILY +
               (weight == FontWeight::Bold ? " Bold" : "") + ", and none of " + looked +
               " exists (install the DejaVu fonts)");
    return {};
}

} // namespace engine
