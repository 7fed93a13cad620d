/*
 * Flies pooled coin images from a start point to the counter and credits one coin as each lands. A
 * burst is turned into canvas coordinates, cut to the pool size and given one coroutine per idle
 * entry. An entry's active flag is the only record of its use: the search for idle entries, the
 * flights and the count of flying coins all go by it.
 */
#include "game/feedback/CoinFeedback.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/MathX.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasLayout.h"
#include "game/feedback/CoinManager.h"
#include "game/foundation/helpers/UIHelper.h"

namespace hoophop {

// Reads the same coordinate that SetLocalPosition writes; the flight loop feeds one into the other
// every frame, so both must choose the rectangle or the transform by the same test.
glm::vec3 CoinFeedback::LocalPosition(const engine::SceneObject& node) {
    if (auto* r = node.GetComponent<engine::RectTransform>()) return glm::vec3(r->AnchoredPosition(), 0.0f);
    return node.GetTransform().LocalPosition();
}

void CoinFeedback::SetLocalPosition(engine::SceneObject& node, glm::vec3 position) {
    if (auto* r = node.GetComponent<engine::RectTransform>()) r->SetAnchoredPosition(glm::vec2(position));
    else node.GetTransform().SetLocalPosition(position);
}

void CoinFeedback::OnStart() {
    entries.clear();
    engine::SceneObject* parent = entryPrefab->Parent();
    for (int i = 0; i < quantity; ++i) {
        auto& copy = Object().GetScene().Instantiate(*entryPrefab, parent);
        entries.emplace_back(&copy);
        // Switched off means idle here, so a new copy is ready for a burst.
        copy.SetActive(false);
    }
    entryPrefab->SetActive(false);
}

void CoinFeedback::EarnCoinFromPosition(int count, glm::vec3 position, bool isWorldPosition) {
    if (isWorldPosition) position = ConvertWorldPositionToUIPosition(position);
    GetCoinFromPosition(count, position);
}

glm::vec3 CoinFeedback::ConvertWorldPositionToUIPosition(glm::vec3 worldPosition) const {
    return UIHelper::ConvertWorldPositionToUIPosition(worldPosition, *canvas);
}

glm::vec3 CoinFeedback::FinalPosition() const {
    // Where the end point is laid out now, in the entries' frame: the counter may be anchored to
    // a corner while the coins fly in a layer anchored at the centre, and the two frames agree
    // only at one window shape.
    auto* target = finalLocation->GetComponent<engine::RectTransform>();
    auto* entry = entryPrefab->GetComponent<engine::RectTransform>();
    // Unless both objects have a rectangle and a canvas, no screen point can be carried between
    // their frames, and the end point's own local position is used.
    if (!target || !entry || !engine::CanvasLayout::CanvasOf(*finalLocation) ||
        !engine::CanvasLayout::CanvasOf(*entryPrefab))
        return LocalPosition(*finalLocation);
    glm::vec2 screen = engine::Input::State().ScreenSize();
    glm::vec2 at = engine::CanvasLayout::PivotToScreen(*target, screen);
    // The template stands in for its copies, which share its parent.
    return glm::vec3(engine::CanvasLayout::ScreenToAnchoredPosition(*entry, at, screen), 0.0f);
}

void CoinFeedback::GetCoinFromPosition(int count, glm::vec3 position) {
    // With a pool of 20, a request for 30 becomes 20 and a negative one becomes 0.
    count = std::clamp(count, 0, static_cast<int>(entries.size()));
    glm::vec3 finalPosition = FinalPosition();
    for (int i = 0; i < count; ++i) {
        // Needs StartFeedback to have switched on the entry picked in the previous round, or the
        // same one would be found again.
        auto idle = std::find_if(entries.begin(), entries.end(),
                                 [](const engine::Handle<engine::SceneObject>& e) { return e && !e->ActiveSelf(); });
        if (idle == entries.end()) continue;
        // The coins of a burst set off together and land one after another: with a totalTime of
        // 0.5, the first takes 0.50 s and the twentieth 0.69 s.
        RunAsync(StartFeedback(*idle, position, finalPosition, totalTime + 0.01f * static_cast<float>(i)));
    }
}

engine::Sequence CoinFeedback::StartFeedback(engine::Handle<engine::SceneObject> entry, glm::vec3 position,
                                             glm::vec3 finalPosition, float flightTime) {
    entry->SetActive(true);
    SetLocalPosition(*entry, position);
    float t = 0.0f;
    // A uniformly random point inside the unit sphere, by rejection.
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    glm::vec3 r;
    do r = {unit(_random), unit(_random), unit(_random)};
    while (glm::dot(r, r) > 1.0f);
    glm::vec3 spread = position + r * static_cast<float>(width);
    // Flattens the scatter onto the canvas plane.
    spread.z = 0.0f;
    while (t < 1.0f) {
        // Two blends are nested: the curve moves the target towards the end point, and t sets how
        // much of the remaining gap the coin closes this frame. At t = 0 it stays at the start.
        glm::vec3 target = engine::MathX::Lerp(spread, finalPosition, curve.Evaluate(t));
        float next = t + engine::Time::DeltaTime() / flightTime;
        // The eased pull stops a few percent short of the end point; the last frame of a flight
        // shows the coin on it, so it is seen landing on the counter.
        SetLocalPosition(*entry, next >= 1.0f ? finalPosition : engine::MathX::Lerp(LocalPosition(*entry), target, t));
        t = next;
        // Also waits after the last step, so the landed coin is not switched off at once.
        co_await engine::Delay(1);
    }
    CoinManager::Instance().EarnCoins(1);
    coinWidget->UpdateWidget();
    // Released only after the credit, so Flying counts the coin until it is paid.
    entry->SetActive(false);
    CallAuthored(onCoinArrived, "onCoinArrived", this);
}

int CoinFeedback::Flying() const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(),
                      [](const engine::Handle<engine::SceneObject>& e) { return e && e->ActiveSelf(); }));
}

void CoinFeedback::VisitFields(engine::FieldVisitor& v) {
    v("canvas", canvas);
    v("entryPrefab", entryPrefab);
    v("quantity", quantity, {0, 1000});
    v("coinWidget", coinWidget);
    v("finalLocation", finalLocation);
    // The range starts above zero because StartFeedback divides by a flight time built from this.
    v("totalTime", totalTime, {0.01, engine::MAX_SECONDS});
    v("curve", curve);
    v("width", width, {0, engine::MAX_DISTANCE});
    v("onCoinArrived", onCoinArrived);
}

} // namespace hoophop
