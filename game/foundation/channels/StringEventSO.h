#pragma once
// A channel carrying a string. Abstract: nothing in the game raises one; kept for content.
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/EventList.h"

namespace hoophop {

class StringEventSO : public engine::Asset {
public:
    using List = engine::EventList<std::string>;
    List& Event() { return _list; }

private:
    List _list;
};

} // namespace hoophop
