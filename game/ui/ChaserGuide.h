#pragma once
// The first-time player's word about chasers: the first time a chaser finds the player (while
// it still waits to start), the hoop's hint gives way to the chaser's ("TAP THE ENEMY!"), a
// marker stands over the chaser and the tutorial hand points at it, following it as it walks.
// Knocking it down ends the lesson for good (kept in the save, so later runs never show it);
// losing the level, leaving it, or hopping on past the chaser takes the guide away and it comes
// back with the next chaser.
// The knock-down itself says so with a floating text over the chaser.
//
// Authored fields:
//   _gameStateEvent  the game-state channel: INGAME starts watching, every other state ends it
//   hoopHint         the hint shown in play, hidden while the guide is on; optional
//   chaserHint       the chaser's hint, shown while the guide is on
//   marker           kept over the chaser while the guide is on; optional
//   direction        the hand's slide (a SwipeDirection)
//   aimHeight        how far above the chaser's feet the hand and marker point, units
//   downText         the floating text over a chaser the guide pointed at once it is down
//   downTextSize     its size
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/Enemy.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/helpers/PersistentInt.h"
#include "game/ui/SwipeDirection.h"
#include "game/ui/UpdateUIPosition.h"

namespace hoophop {

class ChaserGuide : public engine::Component {
    HH_COMPONENT(ChaserGuide)
public:
    static inline const std::string TAUGHT_KEY = "ChaserTaught";
    // The hand is aimed afresh this often while the chaser walks, scaled seconds.
    static constexpr float REAIM_SECONDS = 0.5f;

    engine::Handle<engine::SceneObject> hoopHint;
    engine::Handle<engine::SceneObject> chaserHint;
    engine::Handle<UpdateUIPosition> marker;
    SwipeDirection direction = SwipeDirection::Down;
    float aimHeight = 1.4f;
    std::string downText = "ENEMY DOWN!";
    float downTextSize = 60.0f;

    void OnStateGame(GameState state);
    bool Showing() const { return _guiding; }
    bool Taught() { return _taught.Value() != 0; }
    const Enemy* Chaser() const { return _chaser.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // A platform's enemies are listed in play: room for a platform's worth is kept.
    void OnPrepare() override { _enemies.reserve(8); }
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void Show(Enemy& chaser);
    void Hide();
    glm::vec3 AimPoint(const Enemy& chaser) const;

    engine::Handle<GameStateEventSO> _gameStateEvent;
    engine::Handle<engine::SceneObject> _aim; // follows the chaser, for the marker
    engine::Handle<Enemy> _chaser;
    bool _playing = false;
    bool _guiding = false; // shown, for _chaser (which may since have been removed)
    float _sinceAim = 0.0f;
    int _platform = -1; // the player's platform when the guide came up
    // The enemies of the platform searched last, kept until the platform or the scene changes.
    std::vector<Enemy*> _enemies;
    int _searchedPlatform = -1;
    uint64_t _searchedVersion = 0;
    PersistentInt _taught{TAUGHT_KEY, 0, 0, 1};
};

} // namespace hoophop
