/*
 * Holds the table of numeric limits for content fields and writes it into a type registry. Each
 * row pairs a field name with two bounds, and a bound carries its unit along with its value, so
 * shared limits such as MAX_SPEED bring their unit into every row that uses them. Ranges() unpacks
 * the rows of one kind and passes them on one at a time. The rows of RegisterTuningRanges are
 * grouped by area of the game, and kinds that share a field are covered by a loop.
 */
#include "game/TuningRanges.h"

#include <initializer_list>

#include "engine/render/SceneLight.h"

namespace hoophop {
namespace {

// One end of a range, with the unit of the bound it is made from (the field reference shows it).
struct Bound {
    double value;
    // Null marks a plain number; Ranges() then looks to the other end of the range for a unit.
    const char* unit = nullptr;
    // Left implicit on purpose of use: rows can write 0 or 180 directly beside named bounds such
    // as MAX_DISTANCE.
    constexpr Bound(double v, const char* u = nullptr) : value(v), unit(u) {}
    // Keeps the unit, so -MAX_SPEED is -1000 in units/s and a symmetric range needs no constant of
    // its own for the lower end.
    constexpr Bound operator-() const { return {-value, unit}; }
};

// One row of the table. The field name must match the name content uses for it, since the range is
// stored under that string.
struct FieldRange {
    const char* field;
    Bound min;
    Bound max;
};

// Sets the ranges of one kind. The unit is taken from the upper bound, then from the lower, and is
// otherwise empty: {0, MAX_SECONDS} is shown in "s", while {0, 180} has no unit. A null unit never
// reaches SetRange.
void Ranges(engine::TypeRegistry& r, const char* kind, std::initializer_list<FieldRange> fields) {
    for (const FieldRange& f : fields)
        r.SetRange(kind, f.field, f.min.value, f.max.value, f.max.unit ? f.max.unit : f.min.unit ? f.min.unit : "");
}

// Waits and durations, in seconds: an hour at most, so a wait in milliseconds stays an int.
constexpr Bound MAX_SECONDS{3600, "s"};
// Distances and positions, in world units.
constexpr Bound MAX_DISTANCE{10000, "units"};
// Speeds, in world units a second (and accelerations, per second).
constexpr Bound MAX_SPEED{1000, "units/s"};
// Counts of things a level makes or needs.
constexpr Bound MAX_COUNT{10000, "count"};

} // namespace

// Kinds and fields are named by strings, so the compiler doesn't notice a rename: whoever renames
// a field in its class has to rename it here as well. The order of the calls carries no meaning,
// as every row names a different kind and field.
void RegisterTuningRanges(engine::TypeRegistry& r) {
    // Tuning of play.
    Ranges(r, "GameplayData",
           {{"_chaseStopDistance", 0, MAX_DISTANCE},
            {"_normalSpeed", 0, MAX_SPEED},
            {"_jumpingSpeed", 0, MAX_SPEED},
            {"_jumpYMax", -MAX_DISTANCE, MAX_DISTANCE},
            {"_lookingAtTime", 0, MAX_SECONDS},
            {"_timeWaitingAfterMovingToNextPlatform", 0, MAX_SECONDS},
            {"_speedChasing", 0, MAX_SPEED},
            {"_waitTimeToStartChasing", 0, MAX_SECONDS},
            {"_numHitsOnHeadToDie", 1, MAX_COUNT},
            {"_numHitsOnBodyToDie", 1, MAX_COUNT},
            {"_minChaseSeconds", 0, MAX_SECONDS},
            {"_minChaseSecondsPerLevel", 0, MAX_SECONDS}});
    Ranges(r, "WeaponsData",
           {{"_shootSpeed", 0, MAX_SPEED},
            {"_shootLoseForce", -MAX_SPEED, MAX_SPEED},
            {"_cooldownShootAgain", 0, MAX_SECONDS},
            {"_maxDistanceToShoot", 0, MAX_DISTANCE},
            {"_shootHoopSpeed", 0, MAX_SPEED},
            {"_gravityShootHoop", -MAX_SPEED, MAX_SPEED},
            {"_maxThrowApex", 0, MAX_DISTANCE}});
    Ranges(r, "LevelsData", {{"_distancePlatforms", 0, MAX_DISTANCE}});
    // The lower end is negative because this is a position, which may lie below the world's
    // origin; lengths and distances in this table start at 0.
    Ranges(r, "WinHoop", {{"_maxYHight", -MAX_DISTANCE, MAX_DISTANCE}});
    Ranges(r, "LoseHoop", {{"_maxYHight", -MAX_DISTANCE, MAX_DISTANCE}});
    Ranges(r, "GroundFollower", {{"probeHeight", 0, MAX_DISTANCE}});
    Ranges(r, "GameStateEventSO", {{"_gameState", 0, 3}});

    // Camera.
    Ranges(r, "CameraFraming",
           {{"_topBand", 0, MAX_DISTANCE},
            {"_bottomBand", 0, MAX_DISTANCE},
            {"_sideMargin", 0, MAX_DISTANCE},
            {"_maxPullBack", 0, MAX_DISTANCE},
            {"_maxTurn", 0, 180},
            {"_enemyRange", 0, MAX_DISTANCE},
            {"_followSpeed", 0, MAX_SPEED}});
    Ranges(r, "ObstructionFader",
           {{"_fadedOpacity", 0, 1}, {"_fadeSpeed", 0, MAX_SPEED}, {"_largestPiece", 0, MAX_DISTANCE}});
    Ranges(r, "TrainCamera", {{"speed", 0, MAX_SPEED}});
    Ranges(
        r, "CameraShake",
        {{"shakeAmount", 0, MAX_DISTANCE}, {"decreaseFactor", 0, MAX_SPEED}, {"cameraShakeDuration", 0, MAX_SECONDS}});
    Ranges(r, "CameraShakeUI",
           {{"bigShakeAmount", 0, MAX_DISTANCE},
            {"bigShakeDuration", 0, MAX_SECONDS},
            {"smallShakeAmount", 0, MAX_DISTANCE},
            {"smallShakeDuration", 0, MAX_SECONDS}});

    // Adverts and rewards.
    Ranges(r, "AdManager", {{"adTime", 0, MAX_SECONDS}, {"loadingRewardedVideo", 0, MAX_SECONDS}});
    Ranges(r, "VictoryRewardOffer", {{"coins", 0, 1000}});

    // Tutorial and interface helpers.
    Ranges(r, "TutorialGuide", {{"level", 1, 2147483647}, {"direction", 0, 3}, {"handDelay", 0, MAX_SECONDS}});
    Ranges(r, "ChaserGuide",
           {{"direction", 0, 3}, {"aimHeight", -MAX_DISTANCE, MAX_DISTANCE}, {"downTextSize", 0, MAX_DISTANCE}});
    Ranges(r, "TutorialHand", {{"distance", 0, MAX_DISTANCE}});
    Ranges(r, "TutorialMovement",
           {{"radiusX", 0, MAX_DISTANCE}, {"radiusY", 0, MAX_DISTANCE}, {"speed", 0, MAX_SPEED}});
    Ranges(r, "SwipeDetector", {{"distanceForSwipe", 0, MAX_DISTANCE}});
    // The floor lies just above zero, so a duration of 0 is out of range here, unlike the waits
    // that may be 0.
    Ranges(r, "TMPColorAnimation", {{"timeToAnimate", 0.001, MAX_SECONDS}});
    Ranges(r, "TextPool", {{"poolsize", 0, 1000}});
    Ranges(r, "ScreenshotResolutions", {{"currentIndex", 0, MAX_COUNT}});
    Ranges(r, "WorldText", {{"fontSize", 1, 1000}, {"unitsPerPixel", 0, 100}, {"outline", 0, 100}});

    // Feedback.
    Ranges(r, "CoinFeedback", {{"quantity", 0, 1000}, {"totalTime", 0.01, MAX_SECONDS}, {"width", 0, MAX_DISTANCE}});
    // The three pitches stay above zero, while the increase may be negative and so lower the
    // pitch.
    Ranges(r, "SoundPitchUpdator",
           {{"defaultPitch", 0.01, 100},
            {"pitchIncrease", -100, 100},
            {"maxPitch", 0.01, 100},
            {"timeToReset", 0, MAX_SECONDS},
            {"currentPitch", 0.01, 100}});
    Ranges(r, "AudioItem", {{"volume", 0, 1}});
    // Ranges are set by concrete kind, so each screen and popup is named even though the field is
    // the same. A new kind with a hideSpeed has to join this list.
    for (const char* screen : {"MenuScreen", "InGameScreen", "VictoryScreen", "FailedScreen", "UiPopup", "AlertPopup",
                               "RewardedVideoPopup", "SettingsPopup"})
        Ranges(r, screen, {{"hideSpeed", 0, MAX_SPEED}});

    // Interface.
    Ranges(r, "Canvas",
           {{"matchWidthOrHeight", 0, 1}, {"screenMatchMode", 0, 2}, {"sortingOrder", -MAX_COUNT, MAX_COUNT}});
    Ranges(r, "CanvasGroup", {{"alpha", 0, 1}});
    Ranges(r, "Image", {{"cornerRadius", 0, MAX_DISTANCE}});
    // The font size and outline limits repeat those in Text::VisitFields, and 0 to 2 spans the
    // values of TextAlignment; a change in one place needs the same change in the other.
    Ranges(r, "Text", {{"fontSize", 1, 1000}, {"alignment", 0, 2}, {"outlineWidth", 0, 100}});

    // Physics.
    for (const char* collider : {"BoxCollider", "SphereCollider", "CapsuleCollider"})
        Ranges(r, collider, {{"friction", 0, 100}, {"restitution", 0, 1}});
    // Adds to the friction and restitution set for this kind by the loop above, as a range belongs
    // to a single field.
    Ranges(r, "SphereCollider", {{"radius", 0, MAX_DISTANCE}});
    Ranges(r, "CapsuleCollider", {{"radius", 0, MAX_DISTANCE}, {"height", 0, MAX_DISTANCE}, {"direction", 0, 2}});
    Ranges(r, "Rigidbody", {{"mass", 0, 1e6}, {"drag", 0, 1000}, {"angularDrag", 0, 1000}});
    Ranges(r, "RagdollController", {{"balanceSpeed", 0, MAX_SPEED}, {"recoverSeconds", 0, MAX_SECONDS}});

    // Rendering.
    Ranges(r, "MeshRenderer", {{"mesh", 0, 7}, {"shadowRadius", 0, MAX_DISTANCE}});
    Ranges(r, "ParticleSystem",
           {{"count", 0, MAX_COUNT},
            {"lifetime", 0, MAX_SECONDS},
            {"speed", 0, MAX_SPEED},
            {"spread", 0, 1},
            {"gravity", -MAX_SPEED, MAX_SPEED},
            {"size", 0, MAX_DISTANCE}});
    // A perspective projection breaks down at 0 and 180 degrees and with a near plane at 0, so
    // these values are kept out.
    Ranges(r, "SceneCamera", {{"fieldOfView", 1, 179}, {"nearClip", 0.0001, MAX_DISTANCE}, {"farClip", 0.001, 1e6}});
    // The ceiling is the light's own constant, so the limit follows when that constant changes.
    Ranges(r, "SceneLight", {{"intensity", 0, engine::SceneLight::MAX_INTENSITY}});
}

} // namespace hoophop
