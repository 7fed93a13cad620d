#pragma once
// Floating text: PlayText shows a label at a world point, from the pool. No game code calls it;
// content binds it (PlayTextAt: the label over an object of the scene).
//
// Authored fields:
//   pool  the TextPool that serves it
#include <string>

#include <glm/glm.hpp>

#include "game/feedback/TextPool.h"
#include "game/foundation/base/SceneSingleton.h"

namespace hoophop {

class TextManager : public SceneSingleton<TextManager> {
    HH_COMPONENT(TextManager)
public:
    engine::Handle<TextPool> pool;

    void PlayText(const std::string& textString, const glm::vec3& position, float size) {
        pool->GetAvailableTextPrefab().Setup(textString, position, size);
    }

    void VisitFields(engine::FieldVisitor& v) override;
    void DescribeOperations(engine::OperationTable& t) override;
};

} // namespace hoophop
