#pragma once
// The floating labels, reused: copies of one template made under the pool's own node. When none
// is free the pool grows by poolsize copies and poolsize doubles, so it runs 2, 4, 8 ... and
// never shrinks.
//
// Authored fields:
//   prefab    the label template, an object in the scene; switched off before the first frame
//             and never shown itself
//   poolsize  copies made by the next growth (2)
#include <vector>

#include "engine/core/Component.h"
#include "game/feedback/TextPrefab.h"

namespace hoophop {

class TextPool : public engine::Component {
    HH_COMPONENT(TextPool)
public:
    engine::Handle<TextPrefab> prefab;
    std::vector<engine::Handle<TextPrefab>> instantiatedPrefabs;
    int poolsize = 2;

    TextPrefab& GetAvailableTextPrefab();
    void CreatePool();
    void IncreasePool();

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnStart() override;

private:
    TextPrefab* FirstAvailable() const;
};

} // namespace hoophop
