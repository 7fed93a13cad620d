/*
 * Lays out every playable level from its templates, without building it, and reports what would
 * keep a player from finishing it. CheckLevels first makes sure of the player's hand and the
 * shared platforms, then places start, own platforms and finish one after another as a chain of
 * shifts. A LevelChain checks waypoints, enemies and hoops along that chain, and then the chasers'
 * timing through ChaseClock. Sources supplies the authored JSON so that a problem found in a
 * loaded object can be traced back to its place in a file. The errors, the parsed files and the
 * set of places already reported are shared by the levels of one run.
 */
#include "game/tools/LevelChecks.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/anim/TweenPlayer.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/MathX.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SceneCamera.h"
#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/combat/WinHoop.h"
#include "game/level/FinishPlatform.h"
#include "game/level/LaunchData.h"
#include "game/tools/ChaseClock.h"

namespace hoophop {

namespace {

using nlohmann::json;

std::string Fixed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// The authored files the problems point into, read once each.
class Sources {
public:
    // Holds a reference to the root, which must outlive this object.
    explicit Sources(const engine::ContentRoot& root) : _root(root) {}

    // The returned reference stays valid while more files are read, because a std::map does not
    // move its entries.
    const json& Doc(const std::string& path) {
        auto it = _docs.find(path);
        if (it != _docs.end()) return it->second;
        json doc;
        std::filesystem::path file;
        std::string reason;
        std::string text;
        if (_root.Locate(path, file, reason) == engine::ContentRoot::Status::Found &&
            engine::BoundedFile::Read(file, engine::AssetDatabase::MAX_FILE_BYTES, "a content file", text).empty())
            doc = json::parse(text, nullptr, false);
        // A file that could not be parsed becomes a null document, like one that could not be
        // read. Lookups with `contains` then simply fail, and callers fall back to a less exact
        // pointer. The null is cached too, so the file is not tried again.
        if (doc.is_discarded()) doc = json();
        return _docs.emplace(path, std::move(doc)).first->second;
    }
    std::string File(const std::string& path) const { return _root.Display(path); }
    // The reference string at `pointer` of a file ("templates/platforms/rise"), "" when none.
    std::string Reference(const std::string& path, const std::string& pointer) {
        const json& doc = Doc(path);
        json::json_pointer p(pointer);
        // `at` throws on a path that is not there, so `contains` has to be asked first.
        if (!doc.contains(p) || !doc.at(p).is_string()) return "";
        return doc.at(p).get<std::string>();
    }

private:
    const engine::ContentRoot& _root;
    std::map<std::string, json> _docs;
};

// The JSON pointer of an object of a template file, by the names from the template's root down;
// it stops at an instance (the object lies inside the copied template).
std::string ObjectPointer(const json& doc, const std::vector<std::string>& names) {
    // Each name adds one step: for Deck and then Hoop, where Deck is the second child of the root
    // and Hoop the first child of Deck, the result is /template/children/1/children/0. A name that
    // is not found ends the walk, and the pointer stays at the deepest object that was. Among
    // siblings of the same name the first is taken.
    std::string pointer = "/template";
    const json* node = doc.contains("template") ? &doc["template"] : nullptr;
    for (size_t i = 0; node && i < names.size(); ++i) {
        if (node->contains("instance")) break;
        const json* next = nullptr;
        if (node->contains("children") && (*node)["children"].is_array())
            for (size_t c = 0; c < (*node)["children"].size(); ++c)
                if ((*node)["children"][c].value("name", "") == names[i]) {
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
    // The first component in file order that matches any of the kinds wins. Without one the
    // pointer falls back to the template's root object.
    if (doc.contains("template") && doc["template"].contains("components"))
        for (size_t c = 0; c < doc["template"]["components"].size(); ++c)
            for (const char* kind : kinds)
                if (doc["template"]["components"][c].value("kind", "") == kind)
                    return "/template/components/" + std::to_string(c);
    return "/template";
}

// Climbs from the object to the root and puts each name in front, so the result reads from the top
// down. The root's own name is left out, as ObjectPointer expects; the root itself gives an empty
// list.
std::vector<std::string> NamesBelow(const engine::SceneObject& root, const engine::SceneObject& object) {
    std::vector<std::string> names;
    for (const engine::SceneObject* o = &object; o && o != &root; o = o->Parent())
        names.insert(names.begin(), o->Name());
    return names;
}
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : "/") + n;
    return text;
}

// Where a platform's objects end up when the level build places it: the same offsets from its
// root, the root moved as the build moves it (never rotated).
struct Placed {
    const Platform* platform = nullptr;
    std::string ref; // its template, as the level names it
    glm::vec3 shift{0.0f};
    // Adding the shift is enough because a placed platform is only moved; a turn would have to be
    // applied to the offset from the root as well.
    glm::vec3 At(const engine::Transform& t) const { return t.Position() + shift; }
    // The player stands on waypoint 0 (on a platform without waypoints, reported, its start).
    glm::vec3 Landing() const {
        return platform->Waypoints().empty() ? At(platform->StartPlatform())
                                             : At(platform->Waypoints()[0]->GetTransform());
    }
};

// How far the win point is carried by the LocalPosition tweens above it, at the end of each,
// from where the template stands.
std::vector<glm::vec3> TweenEnds(const WinHoop& hoop, const engine::SceneObject& root) {
    // The climb stops below the platform's root, so tweens on the root itself do not count. Each
    // end is an offset of its own, and the ends of several tweens are not added together.
    std::vector<glm::vec3> ends;
    for (const engine::SceneObject* o = &hoop.Object(); o && o != &root; o = o->Parent()) {
        auto* player = o->GetComponent<engine::TweenPlayer>();
        if (!player) continue;
        for (const engine::Tween& tween : player->tweens) {
            // A tween without a target moves the object its player sits on.
            const engine::SceneObject* moved = tween.target ? tween.target.Get() : o;
            if (tween.property != engine::TweenKind::LocalPosition || !moved) continue;
            for (glm::vec4 value : {tween.from, tween.to}) {
                // The authored value is a place, so the object's present place is taken off to get
                // a movement: standing at x = 1 with a tween from -2 to 3 gives -3 and 2. That
                // movement is in the parent's frame, hence the conversion on the next line.
                glm::vec3 shift = glm::vec3(value) - moved->GetTransform().LocalPosition();
                if (moved->Parent()) shift = moved->Parent()->GetTransform().TransformDirection(shift);
                ends.push_back(shift);
            }
        }
    }
    return ends;
}

// One level's chain, checked as the build lays it out.
class LevelChain {
public:
    // Made anew for each level, while the references it is given carry the results from one level
    // to the next.
    LevelChain(GameData& game, Sources& sources, std::vector<engine::ContentError>& errors,
               std::set<std::string>& reported)
        : _game(game), _sources(sources), _errors(errors), _reported(reported) {}

    void Check(const LevelData& level, const std::vector<Placed>& chain);
    // Every chaser gives a player who never taps it at least the level's fair clock from the
    // landing on the platform where it wakes; the clocks go to `notes` for designers.
    void CheckChaseClock(const ChaseClock& clock, const LevelData& level, const std::vector<Placed>& chain, float fair,
                         std::vector<std::string>* notes);

private:
    // One error per (file, pointer): a template shared by levels is reported where first met.
    void Report(const std::string& ref, const std::string& pointer, const std::string& reason) {
        // Only the first reason for a place is kept, even when a later one differs: an enemy
        // reported as standing too near the landing gets no second error for its clock. Objects
        // inside one instance share that instance's pointer, so they share one report as well.
        if (_reported.insert(ref + "#" + pointer).second) _errors.push_back({_sources.File(ref), pointer, reason});
    }
    void CheckHoops(const Placed& placed, glm::quat facing, const std::string& where);
    void CheckEnemies(const Placed& placed, const std::string& where);

    GameData& _game;
    Sources& _sources;
    std::vector<engine::ContentError>& _errors;
    std::set<std::string>& _reported;
    // Set by Check before it calls CheckHoops, which uses this and `_index` to point at the
    // platform's entry in the level file.
    std::string _levelRef;
    size_t _index = 0;
};

// Needs a chain that is not empty, since the start's landing is read at once. The player's
// landings are followed in order, each facing being worked out from the previous landing and the
// present one.
void LevelChain::Check(const LevelData& level, const std::vector<Placed>& chain) {
    _levelRef = level.Path();
    glm::vec3 at = chain[0].Landing();
    for (size_t k = 0; k < chain.size(); ++k) {
        const Placed& placed = chain[k];
        _index = k;
        std::string where = "level '" + level.Id + "', platform " + std::to_string(k) +
                            (k == 0                  ? " (the shared start)"
                             : k + 1 == chain.size() ? " (the shared finish)"
                                                     : "") +
                            ": ";
        if (placed.platform->Waypoints().empty())
            Report(placed.ref,
                   ComponentPointer(_sources.Doc(placed.ref), {"Platform", "FinishPlatform"}) + "/fields/_waypoints",
                   where +
                       "no waypoints: the player cannot land on this platform; add an empty object to the "
                       "template and name it in _waypoints");
        // The shared start and finish are checked for waypoints only; the enemy and hoop checks
        // are for the platforms between them.
        if (k == 0 || k + 1 == chain.size()) continue;
        glm::vec3 landing = placed.Landing();
        glm::quat facing = engine::MathX::FromToRotation(at, landing);
        at = landing;
        CheckEnemies(placed, where);
        // Hoops are judged from waypoint 0, so without one they are skipped and the report above
        // stands alone.
        if (!placed.platform->Waypoints().empty()) CheckHoops(placed, facing, where);
    }
}

// Relies on CheckLevels having made sure that the player and its hand object exist; both are used
// here without a test.
void LevelChain::CheckHoops(const Placed& placed, glm::quat facing, const std::string& where) {
    const WeaponsData& weapons = _game.WeaponsData();
    Player* player = _game.GameplayData().PlayerTemplate().GetComponent<Player>();
    const engine::Transform& body = player->GetTransform();
    // The hand and the camera in the player's own frame.
    glm::vec3 hand =
        glm::inverse(body.Rotation()) * (player->ShootInitialPos()->GetTransform().Position() - body.Position());
    auto* camera = player->Object().GetComponentInChildren<engine::SceneCamera>(true);
    glm::vec3 eye =
        camera ? glm::inverse(body.Rotation()) * (camera->GetTransform().Position() - body.Position()) : hand;

    auto hoops = placed.platform->Object().GetComponentsInChildren<WinHoop>(true);
    if (hoops.empty()) {
        // This is the level's choice of platform, so the error goes to the level file. The chain
        // has the start at 0, so platform 3 is entry 2 of Platforms; the index is at least 1 here
        // because Check skips the start.
        Report(_levelRef, "/fields/Platforms/" + std::to_string(_index - 1),
               where +
                   "the player stops here but the platform has no win hoop: the level cannot be won; use a "
                   "platform with an instance of templates/hoop");
        return;
    }
    glm::vec3 landing = placed.Landing();
    glm::vec3 from = landing + facing * hand;
    glm::vec3 seenFrom = landing + facing * eye;
    for (WinHoop* hoop : hoops) {
        auto names = NamesBelow(placed.platform->Object(), hoop->Object());
        std::string pointer = ObjectPointer(_sources.Doc(placed.ref), names);
        std::string subject = where + "the win hoop '" + Joined(names) + "' ";
        // A hoop on a moving carriage is checked where it stands and at each end of its authored
        // tweens: the highest for the arc, the farthest for the ray.
        glm::vec3 to = placed.shift + hoop->Position(), farthest = to;
        for (glm::vec3 end : TweenEnds(*hoop, placed.platform->Object())) {
            glm::vec3 there = placed.shift + hoop->Position() + end;
            // The two extremes may come from different ends. With the hoop at height 3 and ends
            // 1.5 higher and 4 to the side, the arc is tried at 4.5 while the ray may be measured
            // to the side end.
            if (there.y > to.y) to = there;
            if (glm::distance(there, seenFrom) > glm::distance(farthest, seenFrom)) farthest = there;
        }
        float rise = to.y - from.y;
        // Thrown from the hand, but the ray below is measured from the eye, because the tap is
        // cast from the camera and the ball leaves the hand.
        LaunchData launch = LaunchData::Calculate(from, to, hoop->MAXYHight(), weapons.GravityShootHoop());
        float ray = glm::distance(farthest, seenFrom);
        // One hoop gets one message, the first that applies: no arc at all, then an apex over the
        // ceiling, then a ray too long. Values exactly at the ceiling or at the ray's reach pass.
        if (!launch.IsFinite()) {
            Report(placed.ref, pointer,
                   subject + "is out of reach: no arc from the hand reaches its win point " + Fixed(rise) +
                       " above the hand with the apex _maxYHight " + Fixed(hoop->MAXYHight()) + "; raise _maxYHight " +
                       "(override #Aim:WinHoop) above " + Fixed(rise) + ", to at most _maxThrowApex " +
                       Fixed(weapons.MaxThrowApex()) + ", or lower the hoop");
        } else if (hoop->MAXYHight() > weapons.MaxThrowApex()) {
            Report(placed.ref, pointer,
                   subject + "throws over the ceiling: its apex _maxYHight " + Fixed(hoop->MAXYHight()) +
                       " above the hand is above _maxThrowApex " + Fixed(weapons.MaxThrowApex()) +
                       "; lower _maxYHight to at most " + Fixed(weapons.MaxThrowApex()) + ", or lower the hoop");
        } else if (ray > weapons.MAXDistanceToShoot()) {
            Report(placed.ref, pointer,
                   subject + "is " + Fixed(ray) + " from the camera, beyond the reach of the tap's ray, " +
                       "_maxDistanceToShoot " + Fixed(weapons.MAXDistanceToShoot()) +
                       ": a tap on it would throw at nothing; move the hoop nearer the waypoint, or raise "
                       "_maxDistanceToShoot in " +
                       _sources.File(weapons.Path().empty() ? "config/weapons" : weapons.Path()));
        }
    }
}

void LevelChain::CheckChaseClock(const ChaseClock& clock, const LevelData& level, const std::vector<Placed>& chain,
                                 float fair, std::vector<std::string>* notes) {
    // Copied entry for entry, so the `home` and `woken` indexes that come back also fit `chain`.
    std::vector<ChaseClock::Placed> placed;
    placed.reserve(chain.size());
    for (const Placed& p : chain) placed.push_back({p.platform, p.shift});
    for (const ChaseClock::Chaser& c : clock.Measure(placed)) {
        const Placed& home = chain[c.home];
        auto names = NamesBelow(home.platform->Object(), c.enemy->Object());
        // A chaser that never arrives has infinite seconds; that is never below the fair clock, so
        // it is noted but not reported for its time.
        std::string seconds = std::isfinite(c.seconds) ? Fixed(c.seconds) + " s" : "never";
        // Notes do not go through Report: a chaser that passes is listed too, and one in a shared
        // template is listed for each level that uses it.
        if (notes)
            notes->push_back("chaser clock: level '" + level.Id + "', platform " + std::to_string(c.woken) + ", '" +
                             Joined(names) + "': " + seconds + " (fair clock " + Fixed(fair) + " s)");
        std::string subject =
            "level '" + level.Id + "', platform " + std::to_string(c.woken) + ": the chaser '" + Joined(names) + "' ";
        // The text names the platform where the player is when it wakes, but the pointer leads
        // into the template of the platform it stands on, which can be another one.
        std::string pointer = ObjectPointer(_sources.Doc(home.ref), names);
        if (c.beforeJump)
            Report(home.ref, pointer,
                   subject +
                       "wakes while the player still stands on the platform before its own: it would walk off "
                       "its deck; move it further along its platform, away from the one before");
        else if (c.seconds < fair)
            Report(home.ref, pointer,
                   subject + "reaches a player who never taps it " + seconds + " after the landing, under the fair " +
                       "clock of " + Fixed(fair) + " s (_minChaseSeconds and _minChaseSecondsPerLevel); move it " +
                       "further from waypoint 0 or slow the chase");
    }
}

// The platform's shift is in both points and cancels out, so an enemy gets the same distance in
// every level that uses the template.
void LevelChain::CheckEnemies(const Placed& placed, const std::string& where) {
    const float clearance = _game.GameplayData().ChaseStopDistance();
    const glm::vec3 landing = placed.Landing();
    for (Enemy* enemy : placed.platform->Object().GetComponentsInChildren<Enemy>(true)) {
        auto names = NamesBelow(placed.platform->Object(), enemy->Object());
        std::string pointer = ObjectPointer(_sources.Doc(placed.ref), names);
        std::string subject = where + (enemy->Follows() ? "the chaser '" : "the guard '") + Joined(names) + "' ";
        glm::vec3 standing = placed.At(enemy->MovingRoot().GetTransform());
        // Measured on the ground only: a landing at (0, 5, 0) and an enemy at (0.6, 9, 0.8) are
        // 1.0 apart, whatever the difference in height. At a clearance of 1.5 that enemy is
        // reported.
        float near = glm::distance(glm::vec2(standing.x, standing.z), glm::vec2(landing.x, landing.z));
        if (near < clearance) {
            Report(placed.ref, pointer,
                   subject + "stands " + Fixed(near) + " from where the player lands (waypoint 0), nearer than " +
                       "_chaseStopDistance " + Fixed(clearance) + ": the player would land in it; move it at least " +
                       Fixed(clearance) + " away");
            continue;
        }
    }
}

} // namespace

// Takes the levels in the order of play. Returns with nothing when the levels, the gameplay data
// or the weapons data are not set, as each is needed below.
std::vector<engine::ContentError> CheckLevels(GameData& game, const engine::ContentRoot& root,
                                              std::vector<std::string>* notes) {
    std::vector<engine::ContentError> errors;
    if (!game._levelsData || !game._gameplayData || !game.weaponsData) return errors;
    LevelsData& levels = *game._levelsData;
    Sources sources(root);
    const std::string levelsPath = levels.Path().empty() ? "config/levels" : levels.Path();
    // The template names are read back from the authored file, because the errors are reported
    // against those files.
    std::string startRef = sources.Reference(levelsPath, "/fields/_startPlatform");
    std::string finishRef = sources.Reference(levelsPath, "/fields/_finishPlatform");
    // A finish that is not set is passed over here; CheckGameContent reports it.
    if (levels.FinishPlatform() && !dynamic_cast<const FinishPlatform*>(levels.FinishPlatform()))
        errors.push_back({sources.File(levelsPath), "/fields/_finishPlatform",
                          "'" + finishRef +
                              "' is no FinishPlatform: nothing would win the level; name a template "
                              "whose root carries a FinishPlatform"});
    Player* player = game.GameplayData().PlayerTemplate().GetComponent<Player>();
    if (!player || !player->ShootInitialPos()) {
        std::string file =
            sources.File(game.GameplayData().Path().empty() ? "config/gameplay" : game.GameplayData().Path());
        errors.push_back({file, "/fields/_player",
                          "the player has no _shootInitialPos to throw from; name the hand object in its Player"});
        // Nothing further can be checked, since every throw is measured from that hand.
        return errors;
    }
    if (!levels.StartPlatform() || !levels.FinishPlatform()) return errors;

    // Lives across all the levels, so a fault in a shared template is reported once, under the
    // level that met it first.
    std::set<std::string> reported;
    std::set<const LevelData*> checked;
    ChaseClock clock(game.GameplayData());
    size_t order = 0;
    for (const auto& entry : levels.LevelsToPlay()) {
        LevelData* level = levels.GetLevelData(entry._id);
        // Counted before the skip below, so an entry that names no level still takes up a place.
        // The place matters because the fair clock is asked for by this index; a level played
        // twice is checked once, with the index of its first turn.
        const size_t levelIndex = order++;
        if (!level || !checked.insert(level).second) continue;
        // The chain as the build lays it out.
        std::vector<Placed> chain;
        chain.push_back({levels.StartPlatform(), startRef, glm::vec3(0.0f)});
        // One turn more than there are platforms: the last one places the shared finish.
        for (size_t i = 0; i <= level->Platforms.size(); ++i) {
            bool finish = i == level->Platforms.size();
            const Platform* p = finish ? levels.FinishPlatform() : level->Platforms[i].Get();
            std::string ref =
                finish ? finishRef : sources.Reference(level->Path(), "/fields/Platforms/" + std::to_string(i));
            // An empty entry leaves the chain short, because the platforms after it have no place
            // to be measured from.
            if (!p) break;
            // Refers into `chain`, so it may not be used after the push_back at the end of the
            // turn.
            const Placed& prev = chain.back();
            glm::vec3 next = prev.At(prev.platform->FinishPlatform()) +
                             prev.platform->FinishPlatform().Forward() * levels.DistancePlatforms();
            // Puts the platform's root half its own length past `next`, so a root midway between
            // the two ends brings the start end to `next`. With the previous end at z = 4, a
            // distance of 3 and a platform from -2 to 2 around its root, `next` is 7, the root
            // goes to 9 and the start end to 7.
            glm::vec3 half = (p->FinishPlatform().Position() - p->StartPlatform().Position()) / 2.0f;
            chain.push_back({p, ref, next + half - p->GetTransform().Position()});
        }
        // A whole chain is the platforms plus start and finish, 5 for a level of 3. A shorter one
        // met an empty entry, which CheckGameContent reports, and the level is left unchecked.
        if (chain.size() != level->Platforms.size() + 2) continue;
        LevelChain checks(game, sources, errors, reported);
        // Check comes before the clock: where both find fault with the same enemy, the error about
        // its standing place is the one kept.
        checks.Check(*level, chain);
        checks.CheckChaseClock(clock, *level, chain, game.GameplayData().MinChaseSeconds(levelIndex), notes);
    }
    return errors;
}

} // namespace hoophop
