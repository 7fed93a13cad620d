#pragma once
// The coin counter: shows the balance and pops each time it is refreshed.
//
// Authored fields:
//   coinText        the label showing the balance
//   scaleAnimation  the pop
#include "engine/anim/TweenPlayer.h"
#include "engine/ui/Text.h"

namespace hoophop {

class CoinWidget : public engine::Component {
    HH_COMPONENT(CoinWidget)
public:
    engine::Handle<engine::Text> coinText;
    engine::Handle<engine::TweenPlayer> scaleAnimation;

    void UpdateWidget();
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // The registration is never removed: the counter lives as long as the wallet.
    void OnStart() override;
};

} // namespace hoophop
