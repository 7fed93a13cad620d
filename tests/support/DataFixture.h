#pragma once
// A headless game with the real content of data/ loaded, physics installed, on the simulated
// clock, with in-memory platform services.
#include <memory>

#include "engine/content/AssetDatabase.h"
#include "tests/support/GameFixture.h"

namespace hoophop::test {

class DataFixture : public GameFixture {
protected:
    DataFixture();
    // Loads the whole scene of data/ into the live scene.
    void LoadScene();
    // A live copy of a template of data/ (e.g. "templates/hoop").
    engine::SceneObject& Spawn(const std::string& templatePath, glm::vec3 position = glm::vec3(0.0f));
    template <class T>
    T& Asset(const std::string& path) {
        auto r = content->LoadAsset<T>(path);
        if (!r.Ok()) throw engine::Failure(r.ErrorText());
        return *r.value;
    }

    engine::AssetDatabase* content = nullptr; // owned by the engine: it outlives every object
};

} // namespace hoophop::test
