#pragma once
// The level-data channel: raised with each newly built level (none when it does not exist).
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Errors.h"
#include "engine/core/EventList.h"

namespace hoophop {

// Passed by pointer only: the channel stands under the level data it carries.
class LevelData;

class LevelDataEventSO : public engine::Asset {
    HH_ASSET(LevelDataEventSO)
public:
    using Call = engine::Callback<LevelData*>;
    LevelDataEventSO() : _event(std::make_unique<engine::EventList<LevelData*>>()) {}

    void AddListener(Call call) { Require().AddListener(std::move(call)); }
    void RemoveListener(const Call& call) { Require().RemoveListener(call); }
    void Invoke(LevelData* levelData) {
        if (_event) _event->Invoke(levelData);
    }
    void DropEventList() { _event.reset(); }

private:
    engine::EventList<LevelData*>& Require() {
        if (!_event) throw engine::MissingReference("channel '" + Path() + "' has no event list");
        return *_event;
    }
    std::unique_ptr<engine::EventList<LevelData*>> _event;
};

} // namespace hoophop
