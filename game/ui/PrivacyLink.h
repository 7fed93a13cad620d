#pragma once
// The privacy button's action: the game's privacy statement as a page beside the game where
// there is one (a browser build ships privacy.html beside its page and opens it in a new tab),
// and the game's own popup everywhere else (a desktop game has no page beside it). Never a web
// address: the statement is the game's own, and it reads offline.
//
// Authored fields:
//   page   the page's file name beside the game (lowercase letters, digits, dashes, ".html")
//   popup  the popup that says the same, shown where no page opens
#include <string>

#include "engine/core/Component.h"
#include "game/ui/UiPopup.h"

namespace hoophop {

class PrivacyLink : public engine::Component {
    HH_COMPONENT(PrivacyLink)
public:
    std::string page;
    engine::Handle<UiPopup> popup;

    void Open();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override {
        t.Add("Open", [this] { Open(); });
    }
};

} // namespace hoophop
