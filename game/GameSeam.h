#pragma once
// The seam between the engine and the game: what each hands the other. The app (app/PlayMode)
// wires the two together through this header and the engine's own; of the rest of game/ it
// knows only the tools its modes run (game/tools: the bot, the screenshot tour, the content
// checks), and engine/ never includes game/ (scripts/include-graph.py --app-seam checks).
//
// What the engine hands the game. Game code reaches each from anywhere while a run is on:
//   engine::Engine::Current()          the frame loop: the live scene, time, sequences, hooks
//   engine::PhysicsSystem::Current()   bodies, triggers, ray casts of the live scene
//   engine::Input::State()             this frame's pointer and keys
//   engine::Platform::App() and the other providers of engine/platform: preferences,
//                                      analytics, social, haptics
//   the content (engine::AssetDatabase), which builds the scene file into the live scene;
//                                      scene objects reach data assets through their fields
//
// What the game registers with the engine, below: the kinds content may name, the layer
// names, the channels the app listens to, and the services it reads.
//
// The game's services are scene objects found or made on first use, never globals:
//   Manager<T>::Instance()        always yields one: DataManager, LevelManager, CoinManager,
//                                 VibrationManager, AnalyticsManager, FacebookManager, Player
//   SceneSingleton<T>::Instance() yields an optional: CoinFeedback
//   PlaytimeController::instance  the state machine, set while it lives
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/TypeRegistry.h"

namespace hoophop {

// --- Kinds: the game's own component and data asset kinds content may name (each folder of
// game/ registers its own). The engine's kinds are engine::RegisterEngineKinds's.
void RegisterGameTypes(engine::TypeRegistry& registry);
// A registry with the engine's kinds and the game's, filled on first use; what the game, its
// tests and its benchmarks load content with.
engine::TypeRegistry& GameTypeRegistry();

// --- Layers: layer numbers by the names content uses ("Hoops"); -1 for an unknown name.
int LayerByName(const std::string& name);

// --- Content: the scene file the game starts from, and the game's configuration.
constexpr const char* GAME_SCENE = "scene";
constexpr const char* GAME_CONFIG = "config/game";

// --- Channels the app listens to.
constexpr const char* BASKET_CHANNEL = "channels/basket";
// The channel a tap on the menu raises to start a run.
constexpr const char* START_CHANNEL = "channels/start";
// The named screen sizes of the screenshot set (editor tooling; the game itself never reads it).
constexpr const char* SCREENSHOT_RESOLUTIONS = "config/screenshot_resolutions";
// Calls the listener each time the (argument-less) channel is raised; false when the content
// has no such channel loaded.
bool ListenToChannel(engine::AssetDatabase& content, const char* channel, std::function<void()> listener);

// --- A run started at a platform (a look at one platform, a live reload).
// Where a run can start in this content: the order of play's levels, and the own platforms of its
// level `level` (counted from 0); none for a level past the end of the order, or content without
// its configuration.
struct StartPlaces {
    size_t levels = 0;
    std::optional<size_t> platforms;
};
StartPlaces StartPlacesOf(engine::AssetDatabase& content, size_t level);
// The save's level counter, which the scene file's level build reads: set before the scene loads.
void SetLevelCounter(size_t level);
// Starts the run at the chain's platform `platform` (1: the level's first own platform) once the
// scene's level is built that far; false when the content has no start channel.
bool StartAtPlatform(engine::AssetDatabase& content, size_t platform);
// True while a start asked for above has not happened yet.
bool StartingAtPlatform();
// The chain's platform the player is on now (0: the start platform, also with no level).
size_t CurrentPlatform();

// --- Services the app reads.
// The name of the screen on view ("MenuScreen"), or "none".
std::string CurrentScreenName();
// Who the screen on view is, to compare frame to frame (a change means another screen came up);
// null for none. Cheap enough for every frame: no name is made.
const void* CurrentScreenIdentity();

} // namespace hoophop
