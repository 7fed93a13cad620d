#pragma once
// Opens a web address when its button is pressed: the platform hands it to the device's browser.
// The address is passed on as authored, unchecked here; the platform decides what it will open.
//
// Authored fields:
//   url  the address (empty on construction)
#include <string>

#include "engine/core/Component.h"

namespace hoophop {

class URLButton : public engine::Component {
    HH_COMPONENT(URLButton)
public:
    std::string url;

    void Click();

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override {
        t.Add("Click", [this] { Click(); });
    }
};

} // namespace hoophop
