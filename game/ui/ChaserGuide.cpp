#include "game/ui/ChaserGuide.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "game/feedback/TextManager.h"
#include "game/play/LevelManager.h"
#include "game/ui/TutorialHand.h"

namespace hoophop {

void ChaserGuide::OnCreate() { _gameStateEvent->AddListener({this, &ChaserGuide::OnStateGame}); }

void ChaserGuide::OnDestroy() {
    if (_gameStateEvent) _gameStateEvent->RemoveListener({this, &ChaserGuide::OnStateGame});
    if (_aim) Object().GetScene().Destroy(*_aim);
}

void ChaserGuide::OnStateGame(GameState state) {
    _playing = state == GameState::INGAME;
    if (!_playing) Hide();
}

glm::vec3 ChaserGuide::AimPoint(const Enemy& chaser) const {
    return chaser.MovingRoot().GetTransform().Position() + glm::vec3(0, aimHeight, 0);
}

void ChaserGuide::OnUpdate() {
    if (!_playing) return;
    LevelModel* model = LevelManager::Instance().CurrentLevelModel();
    int platform = model ? model->CurrentPlatform() : -1;
    // Left behind on a platform the player has hopped on from: the lesson waits for the next one.
    if (_chaser && platform != _platform) Hide();
    if (_chaser) {
        Enemy& chaser = *_chaser;
        if (chaser.Dead()) {
            // The lesson is learnt: said over the chaser, and never shown again.
            auto text = TextManager::Instance();
            if (text.HasValue()) text.Unwrap().PlayText(downText, AimPoint(chaser), downTextSize);
            _taught.SetValue(1);
            Hide();
            return;
        }
        _aim->GetTransform().SetPosition(AimPoint(chaser));
        _sinceAim += engine::Time::DeltaTime();
        if (_sinceAim >= REAIM_SECONDS) {
            _sinceAim = 0.0f;
            TutorialHand::Instance().Unwrap().AnimateHandPosition(AimPoint(chaser), direction);
        }
        return;
    }
    if (_guiding) Hide(); // fallen off and removed before it was knocked down
    if (Taught()) return;
    // A chaser of the platform the player stands on (one left behind is no lesson).
    if (!model || platform < 0 || static_cast<size_t>(platform) >= model->PlatformCount()) return;
    // The platform's enemies are searched for again only when the platform or the scene changes;
    // whether one hunts yet is asked every frame.
    engine::SceneObject& here = model->PlatformAt(static_cast<size_t>(platform)).Object();
    const uint64_t version = here.GetScene().Version();
    if (platform != _searchedPlatform || version != _searchedVersion) {
        here.GetComponentsInChildren<Enemy>(_enemies);
        _searchedPlatform = platform;
        _searchedVersion = version;
    }
    for (Enemy* e : _enemies)
        if (e->Follows() && e->Hunting() && !e->Dead()) {
            _platform = platform;
            Show(*e);
            return;
        }
}

void ChaserGuide::Show(Enemy& chaser) {
    _chaser = &chaser;
    _guiding = true;
    if (!_aim) _aim = &Object().GetScene().CreateObject("ChaserGuideAim");
    _aim->GetTransform().SetPosition(AimPoint(chaser));
    if (hoopHint) hoopHint->SetActive(false);
    if (chaserHint) chaserHint->SetActive(true);
    if (marker) {
        marker->worldObject = _aim.Get();
        marker->Object().SetActive(true);
    }
    _sinceAim = 0.0f;
    TutorialHand::Instance().Unwrap().AnimateHandPosition(AimPoint(chaser), direction);
}

void ChaserGuide::Hide() {
    _chaser = nullptr;
    if (!_guiding) return;
    _guiding = false;
    if (chaserHint) chaserHint->SetActive(false);
    if (hoopHint) hoopHint->SetActive(true);
    if (marker) marker->Object().SetActive(false);
    auto hand = TutorialHand::Instance();
    if (hand.HasValue()) hand.Unwrap().Stop();
}

void ChaserGuide::VisitFields(engine::FieldVisitor& v) {
    v("_gameStateEvent", _gameStateEvent);
    v("hoopHint", hoopHint);
    v("chaserHint", chaserHint);
    v("marker", marker);
    v("direction", direction);
    v("aimHeight", aimHeight, {-engine::MAX_DISTANCE, engine::MAX_DISTANCE});
    v("downText", downText);
    v("downTextSize", downTextSize, {0, engine::MAX_DISTANCE});
}

} // namespace hoophop
