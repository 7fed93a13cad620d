#pragma once
// Moves the game between its four states and decides which screen is on view. It answers the
// start, fail, win and load-menu channels; it never decides by itself.
//
// Authored fields:
//   _startEvent, _dieEvent, _winEvent, _loadMainMenuEvent  the four channels it answers
//   _gameStateEvent                                        where it announces every new state
#include <vector>

#include "engine/core/Component.h"
#include "game/foundation/base/SceneInstance.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/foundation/helpers/CallbackList.h"
#include "game/ui/UiWindow.h"

namespace hoophop {

class PlaytimeController : public engine::Component {
    HH_COMPONENT(PlaytimeController)
public:
    static constexpr SceneInstance<PlaytimeController> instance{};
    engine::Handle<UiWindow> currentScreen;
    std::vector<engine::Handle<UiWindow>> allScreens;
    CallbackList<UiWindow*> onScreenLoaded;

    void AddListeners();
    void RemoveListeners();
    void OnStartGame();
    void OnFail();
    void OnWin();
    void OnLoadMenu();
    // Clears the whole preferences store; offered to authored controls.
    void DeletePrefs();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Handle<VoidEventSO> _startEvent;
    engine::Handle<VoidEventSO> _dieEvent;
    engine::Handle<VoidEventSO> _winEvent;
    engine::Handle<VoidEventSO> _loadMainMenuEvent;
    engine::Handle<GameStateEventSO> _gameStateEvent;

    friend class FlowTestAccess;
};

} // namespace hoophop
