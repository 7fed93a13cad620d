#pragma once
// The in-game overlay. Its Win and Fail raise the win and fail channels for authored controls.
//
// Authored fields:
//   _winEvent, _failEvent  the win and fail channels
//   _levelDataEvent        the level-data channel, heard at the start of every level
#include "engine/core/Sequence.h"
#include "game/foundation/base/SceneInstance.h"
#include "game/foundation/channels/LevelDataEventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/ui/UiWindow.h"

namespace hoophop {

class InGameScreen : public UiWindow {
    HH_COMPONENT(InGameScreen)
public:
    static constexpr SceneInstance<InGameScreen> instance{};

    void OnLevelStartedEvent(LevelData* levelData);
    void Win();
    void Fail();
    void AddListerners();
    void RemoveListeners();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // The screen's hook for the start of a level; it has nothing to do yet.
    engine::Sequence StartGame();

    engine::Handle<VoidEventSO> _winEvent;
    engine::Handle<VoidEventSO> _failEvent;
    engine::Handle<LevelDataEventSO> _levelDataEvent;
};

} // namespace hoophop
