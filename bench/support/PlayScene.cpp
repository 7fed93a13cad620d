/*
 * Builds a fixed scene and camera from loop counters alone, with no randomness or kept state, so
 * the renderer and the bare GL loop draw the same thing on every run. Each entry gets its model
 * matrix from Pose, and 30 of the 61 ask for a shadow.
 */
#include "bench/support/PlayScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bench {

using engine::PrimitiveMesh;

namespace {
// The matrix applies right to left: scale, then pitch about x, then yaw about y, then the move to
// p. Scale therefore acts along the mesh's own axes, before it is turned.
glm::mat4 Pose(glm::vec3 p, glm::vec3 scale, float yawDegrees = 0.0f, float pitchDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
    return glm::scale(m, scale);
}
} // namespace

std::vector<PlaySceneMesh> PlayScene() {
    std::vector<PlaySceneMesh> s;
    s.push_back({PrimitiveMesh::Plane, Pose({0, 0, 20}, {4, 1, 6}), {0.35f, 0.6f, 0.35f, 1}, false});
    for (int i = 0; i < 20; ++i) {
        // Box 5 lands at x (5 % 3 - 1) * 1.5 = 1.5, height 0.25 + 1 * 0.2 = 0.45 and z 11. The
        // green channel below peaks at 0.93 for box 19, so it stays within 1.
        float z = i * 2.2f;
        s.push_back({PrimitiveMesh::Box,
                     Pose({(i % 3 - 1) * 1.5f, 0.25f + (i % 4) * 0.2f, z}, {1.4f, 0.3f, 1.8f}),
                     {0.9f, 0.55f + 0.02f * i, 0.3f, 1},
                     false});
    }
    for (int i = 0; i < 12; ++i) {
        s.push_back({PrimitiveMesh::Cylinder,
                     Pose({i % 2 ? 3.0f : -3.0f, 1.0f, i * 3.5f}, {0.3f, 1.0f, 0.3f}),
                     {0.8f, 0.8f, 0.85f, 1},
                     true});
    }
    for (int i = 0; i < 10; ++i) {
        s.push_back({PrimitiveMesh::Torus,
                     Pose({(i % 3 - 1) * 1.5f, 2.0f, 3.0f + i * 4.0f}, glm::vec3(2.0f), 0, 90),
                     {1.0f, 0.85f, 0.1f, 1},
                     false});
    }
    for (int i = 0; i < 10; ++i) {
        s.push_back({PrimitiveMesh::Sphere,
                     Pose({(i % 5 - 2) * 0.9f, 1.3f + (i % 2) * 0.6f, 2.0f + i * 3.0f}, glm::vec3(0.5f)),
                     {0.9f, 0.2f, 0.25f, 1},
                     true});
    }
    for (int i = 0; i < 6; ++i) {
        s.push_back({PrimitiveMesh::Capsule,
                     Pose({0.0f + (i % 2) * 0.3f, 1.4f, 0.5f + i * 0.1f}, {0.3f, 0.35f, 0.3f}, 20.0f * i),
                     {0.2f, 0.4f, 0.95f, 1},
                     true});
    }
    s.push_back({PrimitiveMesh::Cone, Pose({-1.5f, 1.2f, 12.0f}, glm::vec3(0.8f)), {0.6f, 0.3f, 0.9f, 1}, true});
    s.push_back({PrimitiveMesh::Cone, Pose({1.5f, 1.2f, 18.0f}, glm::vec3(0.8f)), {0.6f, 0.3f, 0.9f, 1}, true});
    return s;
}

engine::Camera PlayCamera() {
    engine::Camera cam;
    cam.position = {0.0f, 5.0f, -6.0f};
    // A positive turn about x tips +z downwards, so from height 5 and z -6 the view falls along
    // the track, which runs towards +z.
    cam.rotation = glm::angleAxis(glm::radians(22.0f), glm::vec3(1, 0, 0));
    cam.fieldOfView = 60.0f;
    return cam;
}

} // namespace bench
