#pragma once
// The game's flow scene assembled in code for tests: the flow controller with its four screens,
// (The game itself loads its scene from data/.)
// channels, the managers and a small two-platform level, with no physics or rendering.
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Scene.h"
#include "engine/loop/Engine.h"
#include "game/foundation/channels/GameStateEventSO.h"
#include "game/foundation/channels/LevelDataEventSO.h"
#include "game/foundation/channels/Vector3EventSO.h"
#include "game/foundation/channels/VoidEventSO.h"
#include "game/level/GameplayData.h"
#include "game/level/LevelsData.h"

namespace hoophop {

struct FlowChannels {
    std::shared_ptr<VoidEventSO> start, fail, win, loadMenu, basket;
    std::shared_ptr<GameStateEventSO> gameState;
    std::shared_ptr<LevelDataEventSO> levelData;
    std::shared_ptr<Vector3EventSO> shoot;
};

class FlowScene {
public:
    // Builds the objects into the engine's scene; the engine keeps the assets and templates
    // alive until its last object is gone.
    explicit FlowScene(engine::Engine& engine);

    FlowChannels channels;
    engine::SceneObject* root = nullptr;
    LevelsData* levels = nullptr;
    GameplayData* gameplay = nullptr;
    // Keeps an asset a test made alive as long as the scene.
    void Keep(std::shared_ptr<void> thing) { _engine.KeepAlive(std::move(thing)); }

private:
    template <class T>
    std::shared_ptr<T> Asset(const char* path) {
        auto a = std::make_shared<T>();
        a->SetPath(path);
        _engine.KeepAlive(a);
        return a;
    }
    engine::Engine& _engine;
    std::shared_ptr<engine::Scene> _templates;
};

} // namespace hoophop
