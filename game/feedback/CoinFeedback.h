#pragma once
// The coin fly-in: a fixed pool of coin images on the canvas; a burst scatters them around the
// start point and pulls them into the counter, and each one that lands credits one coin.
// Positions are canvas units from the centre of the entries' parent (their anchored positions).
//
// Authored fields:
//   canvas         the canvas rectangle (its size turns world positions into canvas positions)
//   entryPrefab    the coin image template inside the canvas; copies go under its parent
//   quantity       pool size
//   coinWidget     the counter refreshed after every arrival
//   finalLocation  its position is the end point of every flight (the counter's coin icon: the
//                  coins land where it is laid out, whatever the window's shape)
//   totalTime      flight time of a burst's first coin, s
//   curve          drives the target from the spread point to the end point
//   width          radius of the random spread, canvas units
//   onCoinArrived  calls (AuthoredCall) made as each coin lands in the counter: its tick
#include <random>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/TweenPlayer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Sequence.h"
#include "game/feedback/CoinWidget.h"
#include "game/foundation/base/SceneSingleton.h"
#include "game/foundation/helpers/AuthoredCall.h"

namespace hoophop {

class CoinFeedback : public SceneSingleton<CoinFeedback> {
    HH_COMPONENT(CoinFeedback)
public:
    engine::Handle<engine::RectTransform> canvas;
    engine::Handle<engine::SceneObject> entryPrefab;
    int quantity = 20;
    std::vector<engine::Handle<engine::SceneObject>> entries;
    engine::Handle<CoinWidget> coinWidget;
    engine::Handle<engine::SceneObject> finalLocation;
    float totalTime = 0.5f;
    engine::AnimationCurve curve;
    int width = 300;
    std::vector<AuthoredCall> onCoinArrived;

    void EarnCoinFromPosition(int quantity, glm::vec3 position, bool isWorldPosition);
    void GetCoinFromPosition(int quantity, glm::vec3 position);
    glm::vec3 ConvertWorldPositionToUIPosition(glm::vec3 worldPosition) const;
    int Flying() const;
    int PoolSize() const { return static_cast<int>(entries.size()); }
    // The end point of a flight, in the entries' frame, as finalLocation is laid out now.
    glm::vec3 FinalPosition() const;

    // The local position of an interface node: its anchored position when it has a rectangle.
    static glm::vec3 LocalPosition(const engine::SceneObject& node);
    static void SetLocalPosition(engine::SceneObject& node, glm::vec3 position);

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnPrepare() override { PrepareCalls(onCoinArrived); }
    void OnStart() override;

private:
    engine::Sequence StartFeedback(engine::Handle<engine::SceneObject> entry, glm::vec3 position,
                                   glm::vec3 finalPosition, float flightTime);
    std::mt19937 _random{20240601}; // fixed seed: headless runs stay reproducible
};

} // namespace hoophop
