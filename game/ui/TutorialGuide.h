#pragma once
// The first-time player's guide: on the level it is authored for, when play starts, a marker
// follows the first hoop on the screen and, once the player has landed, the tutorial hand
// points at its ring; the first throw (or the end of play) takes both away.
//
// Authored fields:
//   _gameStateEvent  the game-state channel: INGAME starts the guide, every other state ends it
//   _shootEvent      the shoot channel: the first throw ends it
//   level            the level number, as the menu shows it, the guide plays on (1)
//   direction        the hand's slide (a SwipeDirection)
//   handDelay        scaled seconds from the start of play to the hand (the first jump's length)
//   marker           kept over the first hoop's ring while the guide is on; optional
#include "engine/core/Component.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/channels/Vector3EventSO.h"
#include "game/ui/SwipeDirection.h"
#include "game/ui/UpdateUIPosition.h"

namespace hoophop {

class TutorialGuide : public engine::Component {
    HH_COMPONENT(TutorialGuide)
public:
    int level = 1;
    SwipeDirection direction = SwipeDirection::Down;
    float handDelay = 1.0f;
    engine::Handle<UpdateUIPosition> marker;

    void OnStateGame(GameState state);
    void OnShoot(glm::vec3 screenPosition);
    // Points the hand at the first hoop's ring (after handDelay).
    void ShowHand();
    // Takes the hand and the marker away.
    void Hide();
    bool Showing() const { return _showing; }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // The first level platform's first hoop ring; none when the level has no hoop.
    engine::SceneObject* FirstRing() const;

    engine::Handle<GameStateEventSO> _gameStateEvent;
    engine::Handle<Vector3EventSO> _shootEvent;
    engine::Handle<engine::SceneObject> _ring;
    bool _showing = false;
};

} // namespace hoophop
