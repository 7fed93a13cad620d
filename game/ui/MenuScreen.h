#pragma once
// The menu: shows "LEVEL " and the level number, has the level built behind it on every Show,
// and starts play on a press outside the interface or a positive "Vertical" axis.
//
// Authored fields:
//   levelLabel   the label that shows the level number
//   _startEvent  the start channel
#include "engine/ui/Text.h"
#include "game/foundation/base/SceneInstance.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/play/LevelManager.h"
#include "game/ui/UiWindow.h"

namespace hoophop {

class MenuScreen : public UiWindow {
    HH_COMPONENT(MenuScreen)
public:
    static constexpr SceneInstance<MenuScreen> instance{};
    engine::Handle<engine::Text> levelLabel;

    void Show() override;
    void StartGame();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;

protected:
    void OnCreate() override;
    void Step() override;

private:
    engine::Handle<LevelManager> _levelManager;
    engine::Handle<VoidEventSO> _startEvent;
};

} // namespace hoophop
