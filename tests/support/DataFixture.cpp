/*
 * Opens the source tree's data folder and turns its content into live objects. The constructor
 * loads the sounds; after it, LoadScene brings in the whole scene and Spawn copies single
 * templates. A load error throws with its text, so a test does not go on with half-loaded content.
 */
#include "tests/support/DataFixture.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/SceneObject.h"
#include "game/GameSeam.h"
#include "game/foundation/constants/Layers.h"

namespace hoophop::test {

DataFixture::DataFixture() {
    auto db = std::make_shared<engine::AssetDatabase>(std::filesystem::path(HOOPHOP_SOURCE_DIR) / "data",
                                                      GameTypeRegistry(), LayerByName);
    // The local shared pointer ends with this constructor; the share given to KeepAlive is what
    // keeps this plain pointer valid.
    content = db.get();
    engine.KeepAlive(db);
    auto errors = engine::AudioLibrary::Load(*content, &audio);
    if (!errors.empty()) throw engine::Failure(engine::ContentError::Join(errors));
}

void DataFixture::LoadScene() {
    auto r = content->LoadScene(engine.GetScene(), "scene");
    if (!r.Ok()) throw engine::Failure(r.ErrorText());
}

engine::SceneObject& DataFixture::Spawn(const std::string& templatePath, glm::vec3 position) {
    auto r = content->LoadTemplate(templatePath);
    if (!r.Ok()) throw engine::Failure(r.ErrorText());
    auto& copy = engine.GetScene().Instantiate(*r.value);
    // Moved only after Instantiate returns, so code that runs while the copy is being created does
    // not see this position.
    copy.GetTransform().SetPosition(position);
    return copy;
}

} // namespace hoophop::test
