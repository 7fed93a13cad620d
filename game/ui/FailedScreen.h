#pragma once
// The fail screen: its restart returns to the menu, which builds the same level again.
//
// Authored fields:
//   _loadMainMenuEvent  the load-menu channel
#include "game/foundation/base/SceneInstance.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/ui/UiWindow.h"

namespace hoophop {

class FailedScreen : public UiWindow {
    HH_COMPONENT(FailedScreen)
public:
    static constexpr SceneInstance<FailedScreen> instance{};
    void Restart() { _loadMainMenuEvent->Invoke(); }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override {
        UiWindow::DescribeOperations(t);
        t.Add("Restart", [this] { Restart(); });
    }

protected:
    void OnCreate() override { instance.Set(this); }

private:
    engine::Handle<VoidEventSO> _loadMainMenuEvent;
};

} // namespace hoophop
