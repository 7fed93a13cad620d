#pragma once
// The shoot channel: the screen position of a tap. Raisers and listeners use Event directly.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Errors.h"
#include "engine/core/EventList.h"

namespace hoophop {

class Vector3EventSO : public engine::Asset {
    HH_ASSET(Vector3EventSO)
public:
    using List = engine::EventList<glm::vec3>;
    Vector3EventSO() : _list(std::make_unique<List>()) {}

    // Fails for a channel without a list, as a direct raise of a missing list would.
    List& Event() {
        if (!_list) throw engine::MissingReference("channel '" + Path() + "' has no event list");
        return *_list;
    }
    void DropEventList() { _list.reset(); }

private:
    std::unique_ptr<List> _list;
};

} // namespace hoophop
