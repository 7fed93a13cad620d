/*
 * Assembles a playable flow in code, in two separate scenes. Platforms, background and player go
 * into a template scene, and the configuration assets point at them; managers, controller and
 * screens go under one inactive root in the engine's scene. The parts are joined by shared channel
 * objects: the player, the controller and the screens hold the same win, fail and start events, so
 * a test can raise or watch them through the public channels. Wiring comes first and activation
 * last, so a new object or reference belongs before the final SetActive.
 */
#include "tests/support/FlowScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldAccess.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SceneCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/combat/CameraManager.h"
#include "game/combat/Player.h"
#include "game/feedback/VibrationManager.h"
#include "game/foundation/helpers/TriggerColliderActions.h"
#include "game/level/DataManager.h"
#include "game/level/Projectile.h"
#include "game/play/LevelManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FacebookManager.h"
#include "game/services/GAInit.h"
#include "game/ui/FailedScreen.h"
#include "game/ui/InGameScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/PlaytimeController.h"
#include "game/ui/VictoryScreen.h"

namespace hoophop {

using engine::SceneObject;
using engine::SetField;

namespace {
// A straight platform of the given length along +z, with its root midway.
Platform& MakePlatform(engine::Scene& templates, const char* name, float length) {
    // The length is split around the root: for 6 the start sits at z = -3, the finish at z = 3 and
    // the waypoints at -1.5 and 1.5. Waypoints are appended from the start towards the finish, so
    // their list order follows the path.
    auto& root = templates.CreateObject(name);
    auto& p = root.AddComponent<Platform>();
    auto& start = templates.CreateObject("Start", &root);
    auto& finish = templates.CreateObject("Finish", &root);
    start.GetTransform().SetLocalPosition({0, 0, -length / 2});
    finish.GetTransform().SetLocalPosition({0, 0, length / 2});
    SetField(p, "_startPlatform", &start);
    SetField(p, "_finishPlatform", &finish);
    for (int i = 0; i < 2; ++i) {
        auto& w = templates.CreateObject("Waypoint" + std::to_string(i), &root);
        w.GetTransform().SetLocalPosition({0, 0, (i == 0 ? -0.25f : 0.25f) * length});
        engine::AddToList(p, "_waypoints", &w);
    }
    return p;
}

template <class T>
T& AddScreen(SceneObject& canvas, const char* name, bool active) {
    auto& o = canvas.GetScene().CreateObject(name, &canvas, active);
    auto& group = o.AddComponent<engine::CanvasGroup>();
    T& screen = o.AddComponent<T>();
    // The group sits on the same object as its screen. Setting it after AddComponent is early
    // enough because the canvas is under the inactive root.
    screen.canvasGroup = &group;
    return screen;
}
} // namespace

FlowScene::FlowScene(engine::Engine& engine)
    : _engine(engine), _templates(std::make_shared<engine::Scene>(engine::Scene::Kind::Templates)) {
    // The engine takes a share besides the member's own. GameFixture declares its FlowScene after
    // the engine, so the FlowScene is destroyed first, while live objects may still refer to these
    // templates.
    engine.KeepAlive(_templates);
    engine::Scene& scene = engine.GetScene();
    // Asset makes a default object, gives it the path and hands the engine a share; it reads
    // nothing from disk. Whatever is not set below therefore keeps its type's default.
    channels.start = Asset<VoidEventSO>("channels/start");
    channels.fail = Asset<VoidEventSO>("channels/fail");
    channels.win = Asset<VoidEventSO>("channels/win");
    channels.loadMenu = Asset<VoidEventSO>("channels/load_menu");
    channels.basket = Asset<VoidEventSO>("channels/basket");
    channels.gameState = Asset<GameStateEventSO>("channels/game_state");
    channels.levelData = Asset<LevelDataEventSO>("channels/level_data");
    channels.shoot = Asset<Vector3EventSO>("channels/shoot");

    auto gameplay = Asset<GameplayData>("config/gameplay");
    auto weapons = Asset<WeaponsData>("config/weapons");
    auto levels = Asset<LevelsData>("config/levels");
    auto level = Asset<LevelData>("levels/level_1");
    auto game = Asset<GameData>("config/game");
    // The assets refer to each other by plain address. The local shared pointers end with the
    // constructor, and the engine's shares keep these addresses valid.
    game->_gameplayData = gameplay.get();
    game->_levelsData = levels.get();
    game->weaponsData = weapons.get();
    // Must equal the id in the _levelsToPlay entry below, which names the level by this text and
    // not by pointer.
    level->Id = "Level_1";
    level->Backgrounds = &_templates->CreateObject("Background");
    // The level has one platform of its own; the start and finish belong to the LevelsData, so a
    // built level stands at three.
    level->Platforms.emplace_back(&MakePlatform(*_templates, "Platform", 6.0f));
    levels->_startPlatform = &MakePlatform(*_templates, "StartPlatform", 4.0f);
    levels->_finishPlatform = &MakePlatform(*_templates, "FinishPlatform", 4.0f);
    levels->_distancePlatforms = 2.0f;
    levels->_levelsData.emplace_back(level.get());
    levels->_levelsToPlay.push_back(LevelSelectData{"Level_1"});
    // The locals of the same name hide the members here, hence the explicit this.
    this->levels = levels.get();
    this->gameplay = gameplay.get();

    // A bare player: what the level build and the player's own set-up need, nothing to look at.
    auto& player = _templates->CreateObject("Player");
    // The player is built as a template, not under the live root; the gameplay asset is what leads
    // to it.
    player.SetTag("Player");
    auto& detector = _templates->CreateObject("EnemiesDetector", &player);
    auto& trigger = detector.AddComponent<engine::SphereCollider>();
    SetField(trigger, "isTrigger", true);
    auto& relay = detector.AddComponent<TriggerColliderActions>();
    auto& rig = _templates->CreateObject("CameraRig", &player);
    auto& camera = rig.AddComponent<engine::SceneCamera>();
    auto& cameraManager = rig.AddComponent<CameraManager>();
    SetField(cameraManager, "_camera", &camera);
    auto& hand = _templates->CreateObject("Hand", &player);
    auto& animator = hand.AddComponent<engine::Animator>();
    // The two throw parameters are declared by hand, since no animation content is loaded that
    // would bring them.
    for (const char* name : {"NormalThrow", "HoopThrow"}) animator.parameters.push_back({name});
    auto& p = player.AddComponent<Player>();
    SetField(p, "_cameraManager", &cameraManager);
    // One hand object fills several roles: the shooting origin, the ball and, through its single
    // animator, both hands. A test cannot tell left from right by the animator.
    SetField(p, "_shootInitialPos", &hand);
    SetField(p, "_enemiesDetector", &relay);
    SetField(p, "_leftHandAnimators", &animator);
    SetField(p, "_rightHandAnimators", &animator);
    SetField(p, "_basketballBall", &hand);
    // These are the very channel objects given to the controller and screens below; a separate
    // instance, even with the same path, would leave the player cut off from them.
    SetField(p, "_winEvent", channels.win.get());
    SetField(p, "_basketEvent", channels.basket.get());
    SetField(p, "_startEvent", channels.start.get());
    SetField(p, "_failEvent", channels.fail.get());
    SetField(p, "_shootEvent", channels.shoot.get());
    gameplay->_player = &player;
    gameplay->_jumpingSpeed = 0.5f;
    gameplay->_lookingAtTime = 0.3f;
    gameplay->_normalSpeed = 2.0f;

    // The scene is built inactive and switched on at the end, so every creation step runs
    // with all references in place, as a loaded scene would.
    root = &scene.CreateObject("Game", nullptr, false);
    auto& data = scene.CreateObject("DataManager", root).AddComponent<DataManager>();
    data._gameData = game.get();
    auto& services = scene.CreateObject("Services", root);
    services.AddComponent<GAInit>();
    scene.CreateObject("AnalyticsManager", &services).AddComponent<AnalyticsManager>();
    scene.CreateObject("FacebookManager", &services).AddComponent<FacebookManager>();
    scene.CreateObject("VibrationManager", &services).AddComponent<VibrationManager>();
    auto& levelManager = scene.CreateObject("LevelManager", root).AddComponent<LevelManager>();
    // The in-game screen gets this same level data channel, which links the two without either
    // holding a pointer to the other.
    SetField(levelManager, "_levelDataEvent", channels.levelData.get());

    auto& controllerObject = scene.CreateObject("PlaytimeController", root);
    auto& controller = controllerObject.AddComponent<PlaytimeController>();
    SetField(controller, "_startEvent", channels.start.get());
    SetField(controller, "_dieEvent", channels.fail.get());
    SetField(controller, "_winEvent", channels.win.get());
    SetField(controller, "_loadMainMenuEvent", channels.loadMenu.get());
    SetField(controller, "_gameStateEvent", channels.gameState.get());

    auto& canvas = scene.CreateObject("Canvas", root);
    // The menu alone is created active, so the flow opens on it; the other three screens start
    // switched off.
    auto& menu = AddScreen<MenuScreen>(canvas, "MenuScreen", true);
    auto& label = scene.CreateObject("LevelLabel", &menu.Object()).AddComponent<engine::Text>();
    menu.levelLabel = &label;
    SetField(menu, "_startEvent", channels.start.get());
    auto& inGame = AddScreen<InGameScreen>(canvas, "InGameScreen", false);
    SetField(inGame, "_winEvent", channels.win.get());
    SetField(inGame, "_failEvent", channels.fail.get());
    SetField(inGame, "_levelDataEvent", channels.levelData.get());
    auto& victory = AddScreen<VictoryScreen>(canvas, "VictoryScreen", false);
    // The coin widget and label are children of the victory screen, so they are inactive in the
    // hierarchy as long as it is.
    victory.coinWidget = &scene.CreateObject("CoinWidget", &victory.Object());
    victory.coinLabel = &scene.CreateObject("CoinLabel", &victory.Object()).AddComponent<engine::Text>();
    SetField(victory, "_loadMainMenuEvent", channels.loadMenu.get());
    auto& failed = AddScreen<FailedScreen>(canvas, "FailedScreen", false);
    SetField(failed, "_loadMainMenuEvent", channels.loadMenu.get());

    root->SetActive(true);
}

} // namespace hoophop
