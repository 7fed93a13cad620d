/*
 * Hands out free labels from a list filled at start and extended on demand. Nothing is given back:
 * a label is free again once its tween stops.
 */
#include "game/feedback/TextPool.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace hoophop {

void TextPool::VisitFields(engine::FieldVisitor& v) {
    v("prefab", prefab);
    v("poolsize", poolsize, {0, 1000});
}

void TextPool::OnStart() {
    prefab->Object().SetActive(false);
    CreatePool();
}

void TextPool::CreatePool() {
    engine::SceneObject& source = prefab->Object();
    for (int i = 0; i < poolsize; ++i) {
        engine::SceneObject& copy = Object().GetScene().Instantiate(source, &Object());
        instantiatedPrefabs.emplace_back(copy.GetComponent<TextPrefab>());
    }
}

void TextPool::IncreasePool() {
    // Copies come before the doubling: from 2, the first growth adds 2 and the next adds 4.
    CreatePool();
    poolsize *= 2;
}

TextPrefab* TextPool::FirstAvailable() const {
    for (const auto& p : instantiatedPrefabs)
        if (p != nullptr && p->IsAvailable()) return p.Get();
    return nullptr;
}

TextPrefab& TextPool::GetAvailableTextPrefab() {
    TextPrefab* found = FirstAvailable();
    if (!found) {
        IncreasePool();
        found = FirstAvailable();
    }
    // Reached with a poolsize of 0, since doubling it still makes no copies.
    if (!found) throw engine::MissingReference("the text pool made no usable copy of its prefab");
    // The label counts as free until its tween plays, so Setup must follow before the next
    // request.
    found->Object().SetActive(true);
    return *found;
}

} // namespace hoophop
