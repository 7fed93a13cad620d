/*
 * Collects the errors and warnings in the game's content, each tied to a file and a JSON pointer.
 * CheckGameContent works on the loaded assets first: the list of levels, the order of play, level
 * files nobody lists and the shared platforms. It then hands the game data to CheckLevels for the
 * geometry, and lastly CheckAuthoredFiles reads the raw JSON of the content files for images and
 * addresses. The steps append to one ContentFindings, and unusable game data or an absent level
 * list ends the run early, since the later steps read through both.
 */
#include "game/tools/ContentChecks.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedFile.h"
#include "engine/core/NearestName.h"
#include "engine/platform/AppServices.h"
#include "engine/render/Texture.h"
#include "game/level/GameData.h"
#include "game/tools/LevelChecks.h"

namespace hoophop {

namespace {

using nlohmann::json;

// Every component of `kind` written in a content file, directly or as an instance's override
// ("#Path:Kind"): its fields and their pointer.
void ForEachAuthored(const json& node, const std::string& pointer, const std::string& kind,
                     const std::function<void(const json& fields, const std::string& pointer)>& visit) {
    // Walks the whole document depth first and builds the pointer on the way down. The inside of
    // `fields` is never entered, so a component is recognised only where it is written as a node
    // of its own.
    if (node.is_object()) {
        auto fields = node.find("fields");
        if (fields != node.end() && fields->is_object()) {
            // An override's path must end in a colon and the kind: '#Panel/Icon:Image' is 17 long,
            // so for 'Image' the comparison starts at 17 - 5 - 1 = 11, the colon. Asking for the
            // colon keeps a kind that merely ends in the same letters from matching, and the size
            // test keeps the unsigned subtraction from wrapping.
            std::string path = node.value("path", std::string());
            bool overrides = path.size() > kind.size() &&
                             path.compare(path.size() - kind.size() - 1, std::string::npos, ":" + kind) == 0;
            if (node.value("kind", std::string()) == kind || overrides) visit(*fields, pointer + "/fields");
        }
        for (auto it = node.begin(); it != node.end(); ++it)
            if (it.key() != "fields") ForEachAuthored(*it, pointer + "/" + it.key(), kind, visit);
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i)
            ForEachAuthored(node[i], pointer + "/" + std::to_string(i), kind, visit);
    }
}

// What only reading the files can see: the images an Image shows, the addresses a URLButton
// opens and the page a PrivacyLink opens, wherever they are written.
void CheckAuthoredFiles(const engine::ContentRoot& root, ContentFindings& found) {
    // One image is one problem however many panels show it: said at the first, counting the rest.
    std::map<std::string, std::pair<size_t, int>> refusedImages; // path -> its error, places
    for (const std::string& ref : root.AllReferences()) {
        std::filesystem::path path;
        std::string reason;
        // A reference that cannot be located gives no text to read, so it is passed over here.
        if (root.Locate(ref, path, reason) != engine::ContentRoot::Status::Found) continue;
        std::string text;
        if (!engine::BoundedFile::Read(path, engine::AssetDatabase::MAX_FILE_BYTES, "a content file", text).empty())
            continue; // the loader says why
        // Parsing without exceptions returns a discarded value for malformed text, which the next
        // line skips, so one broken file does not stop the others from being checked.
        json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded()) continue;
        const std::string file = root.Display(ref);
        ForEachAuthored(doc, "", "Image", [&](const json& fields, const std::string& at) {
            auto sprite = fields.find("sprite");
            // An Image without a sprite, or with an empty one, has no picture to check; an
            // override often writes only other fields.
            if (sprite == fields.end() || !sprite->is_string() || sprite->get<std::string>().empty()) return;
            std::filesystem::path image;
            std::string why;
            // A path the loader refuses is reported by the loader.
            if (root.LocateFile(sprite->get<std::string>(), "", image, why) != engine::ContentRoot::Status::Found)
                return;
            std::string refused = engine::Texture::PngRefusal(image.string());
            if (refused.empty()) return;
            // The map remembers the index the error is about to get, so nothing may be added to
            // the errors between this and the push_back below. An index stays right when the
            // vector grows, where a pointer would not. The key is the sprite as written, so two
            // spellings of one file count apart.
            auto [seen, fresh] =
                refusedImages.emplace(sprite->get<std::string>(), std::make_pair(found.errors.size(), 1));
            if (!fresh) {
                engine::ContentError& first = found.errors[seen->second.first];
                // The second place appends the note; from the third on only the number changes.
                // The last colon in the text is then the one in 'elsewhere: 2 places)', so two
                // characters past it the tail is rewritten as '3 places)'. The note must therefore
                // stay at the end and keep that colon.
                if (++seen->second.second == 2) first.reason += " (also shown elsewhere: 2 places)";
                else
                    first.reason.replace(first.reason.rfind(':') + 2, std::string::npos,
                                         std::to_string(seen->second.second) + " places)");
                return;
            }
            found.errors.push_back({file, at + "/sprite",
                                    "'" + sprite->get<std::string>() + "' " + refused +
                                        ": the interface would draw a plain panel in its place; save it as a PNG "
                                        "of at most " +
                                        std::to_string(engine::Texture::MAX_IMAGE_SIDE) + " pixels a side"});
        });
        ForEachAuthored(doc, "", "URLButton", [&](const json& fields, const std::string& at) {
            auto url = fields.find("url");
            // An absent url or one that is not a string is tested as an empty address; the absent
            // one then gets a reason of its own.
            std::string address = url != fields.end() && url->is_string() ? url->get<std::string>() : "";
            std::string refused = engine::AppServices::UrlRefusal(address);
            if (url == fields.end()) refused = "a URLButton needs its url";
            if (!refused.empty())
                found.errors.push_back(
                    {file, at + "/url",
                     "the game would not open '" + address + "': " + refused + "; write the whole https:// address"});
        });
        ForEachAuthored(doc, "", "PrivacyLink", [&](const json& fields, const std::string& at) {
            auto page = fields.find("page");
            // A page that is absent or not a string goes through the same test as an empty name.
            std::string name = page != fields.end() && page->is_string() ? page->get<std::string>() : "";
            if (!engine::AppServices::IsPageName(name))
                found.errors.push_back({file, at + "/page",
                                        "the game would not open the page '" + name +
                                            "' beside it: write a plain page name (lowercase letters, digits "
                                            "and dashes, ending in .html), such as privacy.html"});
        });
    }
}

} // namespace

// Returns whatever was found up to the point where it had to stop. The scene is looked for first,
// so its absence is reported even when the game data does not load.
ContentFindings CheckGameContent(engine::AssetDatabase& content, const std::string& gameDataPath,
                                 const std::string& scenePath, std::vector<std::string>* notes) {
    ContentFindings found;
    auto& errors = found.errors;
    const engine::ContentRoot& root = content.Root();
    {
        std::filesystem::path scene;
        std::string reason;
        // Only an absent scene is reported here; the other results of Locate add nothing.
        if (root.Locate(scenePath, scene, reason) == engine::ContentRoot::Status::Missing)
            errors.push_back(
                {root.Display(scenePath), "",
                 "there is no scene file: the game starts from '" + scenePath + "' and could not start; put it back"});
    }
    auto game = content.LoadAsset<GameData>(gameDataPath);
    if (!game.Ok()) {
        for (auto& e : game.errors) errors.push_back(std::move(e));
        return found;
    }
    if (!game.value->_levelsData) {
        errors.push_back({root.Display(gameDataPath), "/fields/_levelsData", "the game needs its levels"});
        return found;
    }
    LevelsData& levels = *game.value->_levelsData;
    // The fallback gives every later error a file to name when the loaded asset carries no path.
    const std::string levelsRef = levels.Path().empty() ? std::string("config/levels") : levels.Path();
    const std::string file = root.Display(levelsRef);

    // Each level once, by an Id of its own: the order of play finds a level by its Id.
    std::map<std::string, const LevelData*> byId;
    std::vector<std::string> ids;
    for (size_t i = 0; i < levels._levelsData.size(); ++i) {
        const LevelData* level = levels._levelsData[i].Get();
        const std::string at = "/fields/_levelsData/" + std::to_string(i);
        if (!level) {
            errors.push_back({file, at, "an empty entry: name a level file here or remove the entry"});
            continue;
        }
        // emplace never replaces, so the first level with an Id keeps it and the later one is
        // reported. The unplayed test further down relies on `byId` holding that first one.
        auto [first, fresh] = byId.emplace(level->Id, level);
        if (!fresh) {
            // The same level twice is a mistake in this list, not in the level's own file.
            if (first->second == level)
                errors.push_back({file, at, "'" + level->Path() + "' is listed twice in _levelsData; remove this entry"});
            else
                errors.push_back({root.Display(level->Path()), "/fields/Id",
                                  "the Id '" + level->Id + "' is also the Id of " + first->second->Path() +
                                      ": the order of play could not tell them apart; give this level an Id of its own"});
            // A duplicate leaves here, so its platforms are not checked under this entry and its
            // Id is not offered twice as a suggestion.
            continue;
        }
        ids.push_back(level->Id);
        if (level->Platforms.empty())
            errors.push_back({root.Display(level->Path()), "/fields/Platforms",
                              "level '" + level->Id +
                                  "' has no platforms of its own: the player would go from the start straight to "
                                  "the finish; list at least one platform template"});
        // The message counts platforms from 1 and the pointer from 0. The first entry is 'platform
        // 1' in the level checks too, where 0 is the shared start.
        for (size_t p = 0; p < level->Platforms.size(); ++p)
            if (!level->Platforms[p])
                errors.push_back({root.Display(level->Path()), "/fields/Platforms/" + std::to_string(p),
                                  "level '" + level->Id + "', platform " + std::to_string(p + 1) +
                                      ": an empty entry; name a platform template"});
    }
    // Without _levelsToPlay (the current form) the order of play is _levelsData's own.
    const bool ownOrder = !levels._levelsToPlay.empty();
    if (levels.LevelsToPlay().empty())
        errors.push_back({file, "/fields/_levelsData", "the order of play is empty; list the level files here"});
    std::map<std::string, bool> played;
    for (size_t i = 0; i < levels._levelsToPlay.size(); ++i) {
        const std::string& id = levels._levelsToPlay[i]._id;
        // The Id is marked even when no level has it; such a mark matches no listed level and so
        // hides no warning.
        played[id] = true;
        if (!levels.GetLevelData(id))
            errors.push_back({file, "/fields/_levelsToPlay/" + std::to_string(i) + "/_id",
                              "no level with Id '" + id + "'" + engine::DidYouMean(id, ids) +
                                  "; the Ids in _levelsData are the levels' own \"Id\" fields"});
    }
    for (size_t i = 0; i < levels._levelsData.size(); ++i) {
        const LevelData* level = levels._levelsData[i].Get();
        // Only an order written in _levelsToPlay can leave a listed level out. The comparison with
        // `byId` passes over a level whose Id another one already holds, since that is an error
        // already and the advice to add the Id would name the wrong level.
        if (ownOrder && level && !played[level->Id] && byId[level->Id] == level)
            found.warnings.push_back({file, "/fields/_levelsData/" + std::to_string(i),
                                      "level '" + level->Id +
                                          "' is not in the order of play and is never played; add {\"_id\": \"" +
                                          level->Id + "\"} to _levelsToPlay, or remove it here"});
    }
    // A level file in the levels' folder that nothing lists: most likely one not yet added.
    std::map<std::string, bool> listed;
    for (const auto& level : levels._levelsData)
        if (level) listed[level->Path()] = true;
    for (const std::string& ref : root.AllReferences()) {
        // rfind from position 0 is a test for a prefix: 'levels/a' passes, 'config/levels' does
        // not.
        if (ref.rfind("levels/", 0) != 0 || listed[ref]) continue;
        auto asset = content.LoadAsset(ref);
        // A file that does not load, or holds some other kind of asset, is passed over, so this
        // loop yields warnings only.
        if (asset.Ok() && dynamic_cast<LevelData*>(asset.value))
            found.warnings.push_back({root.Display(ref), "",
                                      "this level is not in _levelsData (" + file + ") and is never played; add \"" +
                                          ref +
                                          "\" there" + (ownOrder ? " and its Id to _levelsToPlay" : "")});
    }
    // Said here because CheckLevels returns without an error of its own when either shared
    // platform is absent.
    if (!levels._startPlatform) errors.push_back({file, "/fields/_startPlatform", "no start platform"});
    if (!levels._finishPlatform) errors.push_back({file, "/fields/_finishPlatform", "no finish platform"});
    for (auto& e : CheckLevels(*game.value, root, notes)) errors.push_back(std::move(e));
    CheckAuthoredFiles(root, found);
    return found;
}

// Counts entries of the order, not distinct levels: an Id listed twice in _levelsToPlay counts as
// two.
size_t LevelsToPlayCount(engine::AssetDatabase& content, const std::string& gameDataPath) {
    auto game = content.LoadAsset<GameData>(gameDataPath);
    return game.Ok() && game.value->_levelsData ? game.value->LevelsData().LevelsToPlay().size() : 0;
}

} // namespace hoophop
