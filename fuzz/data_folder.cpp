// A whole data folder of any files, checked as --validate checks one. An input is a list of
// files, each starting with a line "=== <path inside data/>" followed by its bytes:
//   === config/game.json
//   {"asset": "GameData", "fields": {...}}
//   === channels/win.json
//   ...
// Paths with anything but [a-z0-9_./-], a "..", or more than 8 parts are skipped, so the input
// can only write inside the scratch folder. The seed (scripts/fuzz.sh) is the real data folder.
#include <cstdint>
#include <string>

#include "engine/audio/AudioLibrary.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentValidator.h"
#include "fuzz/support/ScratchData.h"
#include "game/GameSeam.h"
#include "game/tools/ContentChecks.h"

namespace {

bool SafePath(const std::string& p) {
    if (p.empty() || p.size() > 200 || p[0] == '/' || p.find("..") != std::string::npos) return false;
    int parts = 1;
    for (char c : p) {
        if (c == '/') ++parts;
        else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-')) return false;
    }
    return parts <= 8 && p.back() != '/';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string mark = "=== ";
    auto folder = hoophop::fuzz::ScratchData::Instance().FreshEmptyData();
    size_t at = text.compare(0, mark.size(), mark) == 0 ? 0 : text.find("\n" + mark);
    while (at != std::string::npos) {
        size_t nameStart = at + (text[at] == '\n' ? 1 : 0) + mark.size();
        size_t nameEnd = text.find('\n', nameStart);
        if (nameEnd == std::string::npos) break;
        size_t next = text.find("\n" + mark, nameEnd);
        std::string name = text.substr(nameStart, nameEnd - nameStart);
        std::string bytes = text.substr(nameEnd + 1, (next == std::string::npos ? text.size() : next) - nameEnd - 1);
        if (SafePath(name)) hoophop::fuzz::ScratchData::Write(folder / name, bytes);
        at = next;
    }
    auto errors = engine::ContentValidator::Validate(folder, hoophop::GameTypeRegistry(), hoophop::LayerByName);
    if (errors.empty()) {
        engine::AssetDatabase content(folder, hoophop::GameTypeRegistry(), hoophop::LayerByName);
        hoophop::CheckGameContent(content);
        engine::AudioLibrary::Check(content);
    }
    return 0;
}
