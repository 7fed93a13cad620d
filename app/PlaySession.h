#pragma once
// Everything one play run holds, declared in the order it is made and so released in reverse:
// the window and renderer go after everything drawn with them, the content after every scene
// object that refers to it, the add-ons (which hold handles into the scene) before the engine.
// PlayMode makes it; the add-ons read what they need of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/GameAudio.h"
#include "app/PlayAddOn.h"
#include "app/RenderScaleFollower.h"
#include "app/ThrowawaySave.h"
#include "engine/content/AssetDatabase.h"
#include "engine/input/InputScript.h"
#include "engine/input/SdlInput.h"
#include "engine/loop/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SaveLock.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/CanvasSystem.h"

namespace hoophop {

struct PlaySession {
    std::optional<engine::InputScript> script;
    bool windowed = true;
    ThrowawaySave throwaway;
    engine::SaveLock saveLock; // held until the platform's store has made its last write
    std::optional<engine::Platform::Scope> platform;
    engine::Window window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::AssetDatabase> content;
    std::unique_ptr<GameAudio> audio;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::SdlInput> sdl;
    // In the order they were installed, which is the order they step, write and judge in.
    std::vector<std::unique_ptr<PlayAddOn>> addOns;
    std::unique_ptr<engine::CanvasSystem> canvas; // made with the engine it reads its input from
    std::unique_ptr<engine::SceneRenderer> scene3d;
    RenderScaleFollower renderScale;
    uint64_t limit = UINT64_MAX; // frames to play at most
    size_t errorsBefore = 0;     // error lines written before this run began (by an earlier run)
    bool failed = false;         // an add-on's step said the run failed

    // Lets go of the run built from the content (the add-ons, the engine and its scene, the sound,
    // the content), in the reverse of the order it was made; the window, the renderer and the
    // save stay. A live reload builds the run again from here.
    void DropRun() {
        addOns.clear();
        scene3d.reset();
        canvas.reset();
        sdl.reset();
        engine.reset();
        audio.reset();
        content.reset();
    }

    // Draws the scene and the interface of this frame into the back buffer, not yet shown.
    void DrawFrame() {
        scene3d->DrawScene(engine->GetScene());
        canvas->Draw(engine->GetScene(), *renderer);
        renderer->EndFrame();
    }
};

} // namespace hoophop
