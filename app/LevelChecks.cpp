/*
 * Checks the levels in the order of play geometrically and returns the problems as text that
 * points into the authored JSON. CheckLevels lays each level out as a chain of Placed platforms, a
 * template pointer plus a shift, without building any scene. The chain then goes to the chaser
 * clock and to a walk over the platforms that tests the throw at each win hoop. Sources and the
 * pointer helpers only serve the wording: they find the place in a file that matches an object
 * already loaded.
 */
#include "app/LevelChecks.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "app/ChaseClock.h"
#include "engine/anim/TweenPlayer.h"
#include "engine/core/MathX.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"
#include "game/level/FinishPlatform.h"
#include "game/level/LaunchData.h"

namespace hoophop {

namespace {

using nlohmann::json;

// A very large value is cut at 31 characters by snprintf and cannot overrun the buffer.
std::string Fixed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// The authored files the problems point into, read once each.
class Sources {
public:
    explicit Sources(std::filesystem::path root) : _root(std::move(root)) {}

    // The path is relative to the root and has no extension. A file that is missing or does not
    // parse is cached as a null document, so lookups in it find nothing and the file is not read
    // again. The returned reference stays valid while other files are added, because map nodes do
    // not move.
    const json& Doc(const std::string& path) {
        auto it = _docs.find(path);
        if (it != _docs.end()) return it->second;
        json doc;
        std::ifstream in(_root / (path + ".json"));
        // With exceptions off, a syntax error gives a discarded value, which the next line turns
        // into null.
        if (in) doc = json::parse(in, nullptr, false);
        if (doc.is_discarded()) doc = json();
        return _docs.emplace(path, std::move(doc)).first->second;
    }
    static std::string File(const std::string& path) { return "data/" + path + ".json"; }
    // The reference string at `pointer` of a file ("templates/platforms/rise"), "" when none.
    std::string Reference(const std::string& path, const std::string& pointer) {
        const json& doc = Doc(path);
        json::json_pointer p(pointer);
        if (!doc.contains(p) || !doc.at(p).is_string()) return "";
        return doc.at(p).get<std::string>();
    }

private:
    std::filesystem::path _root;
    std::map<std::string, json> _docs;
};

// The JSON pointer of an object of a template file, by the names from the template's root down;
// it stops at an instance (the object lies inside the copied template) and says what is left.
std::string ObjectPointer(const json& doc, const std::vector<std::string>& names, std::string& inside) {
    // For the names Rail, Hoop, where Rail is child 2 of the root and Hoop is child 0 of Rail, the
    // result is /template/children/2/children/0. A name that is not found ends the walk, and the
    // pointer of the deepest object found is returned.
    std::string pointer = "/template";
    const json* node = doc.contains("template") ? &doc["template"] : nullptr;
    for (size_t i = 0; node && i < names.size(); ++i) {
        if (node->contains("instance")) {
            for (size_t j = i; j < names.size(); ++j) inside += (inside.empty() ? "" : "/") + names[j];
            break;
        }
        const json* next = nullptr;
        if (node->contains("children") && (*node)["children"].is_array())
            for (size_t c = 0; c < (*node)["children"].size(); ++c)
                if ((*node)["children"][c].value("name", "") == names[i]) {
                    // Among siblings that share a name, the first one is taken.
                    next = &(*node)["children"][c];
                    pointer += "/children/" + std::to_string(c);
                    break;
                }
        node = next;
    }
    return pointer;
}

// The pointer of the template root's component of one of these kinds.
std::string ComponentPointer(const json& doc, std::initializer_list<const char*> kinds) {
    // The first component in file order that has one of the kinds wins, whatever the order of the
    // kinds. Without a match the pointer falls back to the template itself.
    if (doc.contains("template") && doc["template"].contains("components"))
        for (size_t c = 0; c < doc["template"]["components"].size(); ++c)
            for (const char* kind : kinds)
                if (doc["template"]["components"][c].value("kind", "") == kind)
                    return "/template/components/" + std::to_string(c);
    return "/template";
}

// Climbs from the object to the root and inserts each name at the front, so the list reads
// downwards. The root's own name is left out, so the root itself gives an empty list, which
// ObjectPointer turns into /template.
std::vector<std::string> NamesBelow(const engine::SceneObject& root, const engine::SceneObject& object) {
    std::vector<std::string> names;
    for (const engine::SceneObject* o = &object; o && o != &root; o = o->Parent())
        names.insert(names.begin(), o->Name());
    return names;
}

// Where a platform's objects end up when the level build places it: the same offsets from its
// root, the root moved as the build moves it (never rotated).
struct Placed {
    const Platform* platform = nullptr;
    std::string ref; // its template, as the level names it
    // A displacement from where the template stands, not a position: with a shift of (10, 0, 0)
    // the template point (0, 1, 2) ends up at (10, 1, 2).
    glm::vec3 shift{0.0f};
    glm::vec3 At(const engine::Transform& t) const { return t.Position() + shift; }
};

// How far the win point is carried by the LocalPosition tweens above it, at the end of each,
// from where the template stands.
std::vector<glm::vec3> TweenEnds(const WinHoop& hoop, const engine::SceneObject& root) {
    std::vector<glm::vec3> ends;
    for (const engine::SceneObject* o = &hoop.Object(); o && o != &root; o = o->Parent()) {
        auto* player = o->GetComponent<engine::TweenPlayer>();
        if (!player) continue;
        for (const engine::Tween& tween : player->tweens) {
            // A tween without a target moves the object that carries its player.
            const engine::SceneObject* moved = tween.target ? tween.target.Get() : o;
            if (tween.kind != engine::TweenKind::LocalPosition || !moved) continue;
            // Both ends count, since either may be the higher one. A tween holds absolute local
            // positions, so the current one is subtracted: from a local (0, 1, 0), an end at (0,
            // 3, 0) is a shift of (0, 2, 0).
            for (glm::vec4 value : {tween.from, tween.to}) {
                glm::vec3 shift = glm::vec3(value) - moved->GetTransform().LocalPosition();
                // The difference is in the parent's axes and has to be turned into world axes
                // before it can be added to the hoop's position.
                if (moved->Parent()) shift = moved->Parent()->GetTransform().TransformDirection(shift);
                ends.push_back(shift);
            }
        }
    }
    return ends;
}

// Every chaser gives a player who never taps it at least the level's fair clock from the landing
// on the platform where it wakes; the clocks go to `notes` for designers.
void CheckChaseClock(const ChaseClock& clock, const std::vector<Placed>& chain, float fair, const LevelData& level,
                     Sources& sources, std::vector<std::string>& problems, std::vector<std::string>* notes) {
    // The copy keeps the order of the chain, because the home index of each measured chaser is
    // used to index the chain below.
    std::vector<ChaseClock::Placed> placed;
    for (const Placed& p : chain) placed.push_back({p.platform, p.shift});
    for (const ChaseClock::Chaser& c : clock.Measure(placed)) {
        const Placed& home = chain[c.home];
        std::string name, inside;
        auto names = NamesBelow(home.platform->Object(), c.enemy->Object());
        for (const auto& n : names) name += (name.empty() ? "" : "/") + n;
        // A time that is not finite reads "never" and also passes the comparison with the fair
        // clock further down.
        std::string seconds = std::isfinite(c.seconds) ? Fixed(c.seconds) + " s" : "never";
        // Notes are written for every measured chaser, including those that pass.
        if (notes)
            notes->push_back("chaser clock: level '" + level.Id + "', platform " + std::to_string(c.woken) + ", '" +
                             name + "': " + seconds + " (fair clock " + Fixed(fair) + " s)");
        std::string site = Sources::File(home.ref) + ": " + ObjectPointer(sources.Doc(home.ref), names, inside) +
                           ": level '" + level.Id + "', platform " + std::to_string(c.woken) + ": the chaser '" +
                           name + "' ";
        // Waking too early is reported in place of the clock, so a chaser adds at most one
        // problem.
        if (c.beforeJump)
            problems.push_back(site + "wakes while the player still stands on the platform before its own");
        else if (c.seconds < fair)
            problems.push_back(site + "reaches a player who never taps it " + seconds +
                               " after the landing, under the fair clock of " + Fixed(fair) +
                               " s (_minChaseSeconds and _minChaseSecondsPerLevel)");
    }
}

} // namespace

std::vector<std::string> CheckLevels(GameData& game, const std::filesystem::path& dataRoot,
                                     std::vector<std::string>* notes) {
    std::vector<std::string> problems;
    // With one of these assets absent there is nothing to measure against, and the list comes back
    // empty.
    if (!game._levelsData || !game._gameplayData || !game.weaponsData) return problems;
    LevelsData& levels = *game._levelsData;
    Sources sources(dataRoot);
    const std::string levelsPath = levels.Path().empty() ? "config/levels" : levels.Path();

    // Every platform a level may be built from needs somewhere to land.
    std::map<const Platform*, bool> seen;
    // A platform shared by several levels is reported once, under the first reference it was
    // reached by. Without a reference there is no file to point into, so the call returns before
    // marking the platform as seen.
    auto checkWaypoints = [&](const Platform* p, const std::string& ref) {
        if (!p || ref.empty() || seen[p]) return;
        seen[p] = true;
        if (p->Waypoints().empty())
            problems.push_back(Sources::File(ref) + ": " +
                               ComponentPointer(sources.Doc(ref), {"Platform", "FinishPlatform"}) +
                               "/fields/_waypoints: no waypoints: the player cannot land on this platform");
    };
    std::string startRef = sources.Reference(levelsPath, "/fields/_startPlatform");
    std::string finishRef = sources.Reference(levelsPath, "/fields/_finishPlatform");
    checkWaypoints(levels.StartPlatform(), startRef);
    checkWaypoints(levels.FinishPlatform(), finishRef);
    if (levels.FinishPlatform() && !dynamic_cast<const FinishPlatform*>(levels.FinishPlatform()))
        problems.push_back(Sources::File(levelsPath) + ": /fields/_finishPlatform: '" + finishRef +
                           "' is no FinishPlatform: nothing would win the level");

    const WeaponsData& weapons = *game.weaponsData;
    Player* player = game.GameplayData().PlayerTemplate().GetComponent<Player>();
    engine::SceneObject* hand = player ? player->ShootInitialPos() : nullptr;
    // Without a hand no throw can be measured, so the level checks are left out and the problems
    // found so far are returned.
    if (!hand) {
        problems.push_back("data/templates/player.json: /template: the player has no _shootInitialPos to throw from");
        return problems;
    }
    // The hand in the player's own frame.
    const engine::Transform& body = player->GetTransform();
    // Taking the body's rotation out lets the offset be turned again by the player's facing on
    // each platform.
    glm::vec3 handOffset = glm::inverse(body.Rotation()) * (hand->GetTransform().Position() - body.Position());

    std::map<const LevelData*, bool> checked;
    ChaseClock clock(game.GameplayData());
    size_t order = 0;
    for (const auto& entry : levels.LevelsToPlay()) {
        LevelData* level = levels.GetLevelData(entry._id);
        // Counted before the skip below, so the index stays the place in the order of play. In the
        // order A, B, A, C, level A is checked once with index 0 and C still gets index 3, which
        // selects its fair clock.
        const size_t levelIndex = order++;
        if (!level || checked[level] || !levels.StartPlatform() || !levels.FinishPlatform()) continue;
        checked[level] = true;
        const std::string levelFile = Sources::File(level->Path());

        // The chain as the build lays it out.
        std::vector<Placed> chain;
        chain.push_back({levels.StartPlatform(), startRef, glm::vec3(0.0f)});
        // Runs one pass beyond the level's own platforms to append the finish platform.
        for (size_t i = 0; i <= level->Platforms.size(); ++i) {
            bool finish = i == level->Platforms.size();
            const Platform* p = finish ? levels.FinishPlatform() : level->Platforms[i].Get();
            std::string ref =
                finish ? finishRef : sources.Reference(level->Path(), "/fields/Platforms/" + std::to_string(i));
            // A platform that did not resolve leaves the chain short, and the size test after the
            // loop then skips the level.
            if (!p) break;
            checkWaypoints(p, ref);
            const Placed& prev = chain.back();
            // The next platform begins at the previous exit, moved on by the level spacing along
            // the exit's forward direction.
            glm::vec3 next = prev.At(prev.platform->FinishPlatform()) +
                             prev.platform->FinishPlatform().Forward() * levels.DistancePlatforms();
            // The root goes half a platform beyond that point. With next at z 14, a start point at
            // -3, a finish point at 3 and the root at 0, half is 3 and the shift 17, so the
            // platform spans 14 to 20.
            glm::vec3 half = (p->FinishPlatform().Position() - p->StartPlatform().Position()) / 2.0f;
            chain.push_back({p, ref, next + half - p->GetTransform().Position()});
        }
        if (chain.size() != level->Platforms.size() + 2) continue;
        CheckChaseClock(clock, chain, game.GameplayData().MinChaseSeconds(levelIndex), *level, sources, problems,
                        notes);

        // The player stands on waypoint 0 of each platform, turned as its jumps turn it (on a
        // platform without waypoints, reported above, its start point stands in).
        auto landingOn = [](const Placed& p) {
            return p.platform->Waypoints().empty() ? p.At(p.platform->StartPlatform())
                                                   : p.At(p.platform->Waypoints()[0]->GetTransform());
        };
        glm::vec3 at = landingOn(chain[0]);
        // The first and last entries are the start and finish platforms, which need no win hoop.
        for (size_t k = 1; k + 1 < chain.size(); ++k) {
            const Placed& placed = chain[k];
            glm::vec3 landing = landingOn(placed);
            glm::quat facing = engine::MathX::FromToRotation(at, landing);
            // Moved on before the waypoint test, so that the next platform's facing is worked out
            // from this landing even when this platform is skipped.
            at = landing;
            if (placed.platform->Waypoints().empty()) continue;
            std::string where = "level '" + level->Id + "', platform " + std::to_string(k) + ": ";
            auto hoops = placed.platform->Object().GetComponentsInChildren<WinHoop>(true);
            if (hoops.empty()) {
                // The chain has the start platform in front, so entry 3 of the chain is
                // Platforms/2 in the level file.
                problems.push_back(levelFile + ": /fields/Platforms/" + std::to_string(k - 1) + ": " + where +
                                   "the player stops here but the platform has no win hoop: the level cannot be won");
                continue;
            }
            // The throw starts at the hand, which is the landing point plus the hand offset turned
            // to the player's facing.
            glm::vec3 from = landing + facing * handOffset;
            for (WinHoop* hoop : hoops) {
                std::string inside, name;
                auto names = NamesBelow(placed.platform->Object(), hoop->Object());
                for (const auto& n : names) name += (name.empty() ? "" : "/") + n;
                std::string pointer = ObjectPointer(sources.Doc(placed.ref), names, inside);
                std::string site =
                    Sources::File(placed.ref) + ": " + pointer + ": " + where + "the win hoop '" + name + "' ";
                // A hoop on a moving carriage is checked where it stands and at each end of its
                // authored tweens; the worst of them is reported.
                glm::vec3 to = placed.shift + hoop->Position();
                // The worst end is the highest one: with the hoop at height 3 and ends of +2 and
                // -1, the throw is tested at 5. Ends that are level with the hoop or lower change
                // nothing.
                for (glm::vec3 end : TweenEnds(*hoop, placed.platform->Object()))
                    if (end.y > to.y) to = placed.shift + hoop->Position() + end;
                // Used only in the message; the launch is worked out from the two points.
                float rise = to.y - from.y;
                LaunchData launch = LaunchData::Calculate(from, to, hoop->MAXYHight(), weapons.GravityShootHoop());
                if (!launch.IsFinite()) {
                    problems.push_back(site + "is out of reach: no arc from the hand reaches its win point " +
                                       Fixed(rise) + " above the hand with the apex " + Fixed(hoop->MAXYHight()) +
                                       " and gravity " + Fixed(weapons.GravityShootHoop()));
                } else if (hoop->MAXYHight() > weapons.MaxThrowApex()) {
                    // Reached only when an arc exists, so a hoop is reported either as out of
                    // reach or as too high, not both.
                    problems.push_back(site + "throws over the ceiling: its apex " + Fixed(hoop->MAXYHight()) +
                                       " above the hand is above _maxThrowApex " + Fixed(weapons.MaxThrowApex()));
                }
            }
        }
    }
    return problems;
}

} // namespace hoophop
