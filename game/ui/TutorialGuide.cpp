/*
 * Listens to the game-state and shoot channels to start and end a tutorial hint. Entering play on
 * the chosen level finds a ring, turns on the marker and schedules ShowHand; Hide undoes all of
 * it. The _showing flag links the two, so a late ShowHand or a repeated Hide does nothing to the
 * hand or marker.
 */
#include "game/ui/TutorialGuide.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "game/combat/Hoop.h"
#include "game/play/LevelManager.h"
#include "game/ui/TutorialHand.h"

namespace hoophop {

void TutorialGuide::OnCreate() {
    _gameStateEvent->AddListener({this, &TutorialGuide::OnStateGame});
    _shootEvent->Event().AddListener({this, &TutorialGuide::OnShoot});
}

void TutorialGuide::OnDestroy() {
    if (_gameStateEvent) _gameStateEvent->RemoveListener({this, &TutorialGuide::OnStateGame});
    if (_shootEvent) _shootEvent->Event().RemoveListener({this, &TutorialGuide::OnShoot});
}

engine::SceneObject* TutorialGuide::FirstRing() const {
    LevelModel* model = LevelManager::Instance().CurrentLevelModel();
    if (!model) return nullptr;
    // Platforms are searched in index order, passing over entries that are not a Hoop and hoops
    // without a ring.
    for (size_t i = 0; i < model->PlatformCount(); ++i)
        for (const auto& h : model->PlatformAt(i).Hoops())
            if (auto* hoop = dynamic_cast<Hoop*>(h.Get()))
                if (engine::SceneObject* ring = hoop->Ring()) return ring;
    return nullptr;
}

void TutorialGuide::OnStateGame(GameState state) {
    if (state != GameState::INGAME) {
        Hide();
        return;
    }
    // Level() counts from 0 and the authored level from 1, so level 1 matches a Level() of 0.
    if (LevelManager::Instance().Level() + 1 != level) return;
    _ring = FirstRing();
    if (!_ring) return;
    _showing = true;
    if (marker) {
        marker->worldObject = _ring.Get();
        marker->Object().SetActive(true);
    }
    Invoke("ShowHand", handDelay);
}

void TutorialGuide::ShowHand() {
    // Checked again because the guide may have ended, or the ring gone, during the delay.
    if (!_showing || !_ring) return;
    TutorialHand::Instance().Unwrap().AnimateHandPosition(_ring->GetTransform().Position(), direction);
}

void TutorialGuide::OnShoot(glm::vec3) { Hide(); }

void TutorialGuide::Hide() {
    // Comes before the early return so that a pending ShowHand is dropped in either case: with a
    // delay of 1 s, a throw at 0.4 s means the hand does not appear.
    CancelInvoke();
    if (!_showing) return;
    _showing = false;
    if (marker) marker->Object().SetActive(false);
    auto hand = TutorialHand::Instance();
    // Hide also runs when there may be no hand to stop, so the instance is tested before it is
    // unwrapped.
    if (hand.HasValue()) hand.Unwrap().Stop();
}

void TutorialGuide::VisitFields(engine::FieldVisitor& v) {
    v("_gameStateEvent", _gameStateEvent);
    v("_shootEvent", _shootEvent);
    v("level", level, {1, 2147483647});
    v("direction", direction);
    v("handDelay", handDelay, {0, engine::MAX_SECONDS});
    v("marker", marker);
}

void TutorialGuide::DescribeOperations(engine::OperationTable& t) {
    t.Add("ShowHand", [this] { ShowHand(); });
    t.Add("Hide", [this] { Hide(); });
}

} // namespace hoophop
