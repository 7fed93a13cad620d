/*
 * Supplies one fixed play frame as plain data: posed meshes, a camera, rectangles and labels.
 * DrawPlayFrame feeds them to the renderer, and other drawing code can read the same functions to
 * produce a matching picture. Positions come from loop indices and not from random numbers, so
 * repeated runs draw the same content.
 */
#include "bench/support/PlayScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bench {

using engine::PrimitiveMesh;

namespace {
// Applied to a vertex from right to left: scale, then pitch about x, then yaw about y, then the
// move. Scaling therefore stays along the mesh's own axes.
glm::mat4 Pose(glm::vec3 p, glm::vec3 scale, float yawDegrees = 0.0f, float pitchDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
    return glm::scale(m, scale);
}
} // namespace

// Returns 61 objects, 30 of which ask for a shadow; changing either count changes the cost of
// every figure measured with this scene.
std::vector<PlaySceneMesh> PlayScene() {
    std::vector<PlaySceneMesh> s;
    s.push_back({PrimitiveMesh::Plane, Pose({0, 0, 20}, {4, 1, 6}), {0.35f, 0.6f, 0.35f, 1}, false});
    // The platforms cycle through three lanes and four heights: number 5 lands at x 1.5, y 0.45, z
    // 11.
    for (int i = 0; i < 20; ++i) {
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
    // Packed closely, 0.1 apart in z and alternating between x 0 and 0.3, with each one turned 20
    // degrees further than the last.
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
    // A positive turn about x tips the +z axis downwards, towards the track that runs along +z.
    cam.rotation = glm::angleAxis(glm::radians(22.0f), glm::vec3(1, 0, 0));
    cam.fieldOfView = 60.0f;
    return cam;
}

// Given in pixels as x, y, width and height, with y growing upwards. Margins are fixed while
// widths follow the window: at 540 wide the bar spans 500 pixels, its filled part 300, and the
// right button starts at 370.
std::vector<PlayRect> PlayRects(glm::vec2 size) {
    return {
        {{20, size.y - 70, size.x - 40, 16}, {0, 0, 0, 0.35f}, 8}, // progress bar
        {{20, size.y - 70, (size.x - 40) * 0.6f, 16}, {1, 1, 1, 0.9f}, 8},
        {{20, 20, 150, 60}, {0.1f, 0.1f, 0.1f, 0.6f}, 14}, // buttons
        {{size.x - 170, 20, 150, 60}, {0.1f, 0.1f, 0.1f, 0.6f}, 14},
        {{size.x * 0.5f - 110, size.y - 200, 220, 90}, {0.0f, 0.0f, 0.0f, 0.3f}, 20},
        {{size.x * 0.5f - 40, 30, 80, 40}, {1.0f, 0.8f, 0.2f, 1.0f}, 20},
    };
}

// The title uses the same rectangle as the fifth panel of PlayRects, so the two must be moved
// together.
std::vector<PlayLabel> PlayLabels(glm::vec2 size) {
    return {
        {true, "LEVEL 1", 48.0f, {size.x * 0.5f - 110, size.y - 200, 220, 90}, engine::HorizontalAlign::Center},
        {false, "Score 1250", 28.0f, {20, size.y - 50, size.x - 40, 40}, engine::HorizontalAlign::Right},
    };
}

// Ends the renderer's frame but does not swap, which leaves the caller free to time or finish the
// frame as it needs.
void DrawPlayFrame(engine::Renderer& r, const std::vector<PlaySceneMesh>& scene, const engine::Camera& cam) {
    r.BeginFrame(cam, {0.55f, 0.75f, 0.95f, 1.0f});
    for (const auto& o : scene) {
        r.DrawMesh(r.Primitive(o.mesh), o.model, {o.colour});
        if (o.shadow) r.DrawBlobShadow(glm::vec3(o.model[3]), 0.4f, 0.0f);
    }
    // The layout follows the renderer's current viewport, so it is worked out again for each
    // frame.
    glm::vec2 size(r.ViewportSize());
    for (const PlayRect& p : PlayRects(size)) r.DrawRect(p.rect, p.colour, p.cornerRadius);
    for (const PlayLabel& l : PlayLabels(size)) {
        r.DrawText(l.bold ? r.BoldFont() : r.RegularFont(), l.text, l.pixelSize, l.rect, l.align,
                   engine::VerticalAlign::Middle, {1, 1, 1, 1});
    }
    r.EndFrame();
}

} // namespace bench
