// The camera's framing: the least turn and move back that fit what must be seen into the free
// part of the screen, and the test for scenery standing in the way of the character.
#include <gtest/gtest.h>

#include <vector>

#include "game/play/CameraFraming.h"
#include "game/play/ObstructionFader.h"

using namespace hoophop;

namespace {

engine::Camera RestCamera() {
    engine::Camera c;
    c.position = {0, 4.6f, -3.8f};
    c.rotation = glm::quat(glm::radians(glm::vec3(28, 0, 0)));
    c.fieldOfView = 60.0f;
    return c;
}

bool Inside(const engine::Camera& cam, float aspect, const CameraFraming::Window& w, glm::vec3 p) {
    glm::vec3 v = cam.WorldToViewportPoint(p, aspect);
    const float eps = 2e-3f;
    return v.z > 0 && v.x >= w.min.x - eps && v.x <= w.max.x + eps && v.y >= w.min.y - eps && v.y <= w.max.y + eps;
}

TEST(CameraFramingTest, FitsEveryPointBelowTheTopBandAtEveryShape) {
    // The character at the origin, a ring far ahead and high, an enemy off to the side.
    std::vector<glm::vec3> points = {{-0.45f, 0, 0},      {0.45f, 2, 0}, {0, 3.9f, 9},   {0.9f, 3.2f, 9.4f},
                                     {-0.9f, 2.5f, 8.6f}, {3.5f, 0, 5},  {3.5f, 1.9f, 5}};
    struct Shape {
        glm::vec2 size;
    } shapes[] = {{{540, 960}}, {{720, 1280}}, {{1080, 1920}}, {{900, 600}}, {{1280, 1024}}, {{1080, 2340}}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.size.x << "x" << s.size.y);
        float aspect = s.size.x / s.size.y;
        CameraFraming::Window window{{16 / s.size.x, 110 / s.size.y}, {1 - 16 / s.size.x, 1 - 100 / s.size.y}};
        auto f = CameraFraming::Solve(RestCamera(), aspect, window, points, 9.0f, 22.0f);
        engine::Camera cam = CameraFraming::Apply(RestCamera(), f);
        for (const auto& p : points) EXPECT_TRUE(Inside(cam, aspect, window, p)) << p.x << "," << p.y << "," << p.z;
        EXPECT_GE(f.pullBack, 0.0f);
    }
}

TEST(CameraFramingTest, WhatAlreadyFitsLeavesTheCameraAtRest) {
    std::vector<glm::vec3> points = {{0, 0, 2}, {0, 1.5f, 3}};
    CameraFraming::Window window{{0.05f, 0.1f}, {0.95f, 0.9f}};
    auto f = CameraFraming::Solve(RestCamera(), 0.5625f, window, points, 9.0f, 22.0f);
    EXPECT_FLOAT_EQ(f.pitch, 0.0f);
    EXPECT_FLOAT_EQ(f.yaw, 0.0f);
    EXPECT_FLOAT_EQ(f.pullBack, 0.0f);
    EXPECT_FLOAT_EQ(CameraFraming::Solve(RestCamera(), 0.5625f, window, {}, 9.0f, 22.0f).pullBack, 0.0f);
}

TEST(CameraFramingTest, TurnsAndMovesBackNoFurtherThanAllowed) {
    // A point far off to the right and behind: the limits hold, whatever it would take.
    std::vector<glm::vec3> points = {{0, 0, 0}, {40, 0, -20}};
    CameraFraming::Window window{{0.05f, 0.1f}, {0.95f, 0.9f}};
    auto f = CameraFraming::Solve(RestCamera(), 0.5625f, window, points, 5.0f, 10.0f);
    EXPECT_LE(std::abs(f.yaw), 10.0f);
    EXPECT_LE(std::abs(f.pitch), 10.0f);
    EXPECT_LE(f.pullBack, 5.0f);
}

TEST(ObstructionFaderTest, OnlyWhatStandsBetweenTheEyeAndTheTargetIsInTheWay) {
    glm::vec3 eye(0, 4, -4), target(0, 1, 0);
    struct Case {
        const char* name;
        glm::vec3 centre;
        float radius;
        bool inTheWay;
    } cases[] = {
        {"halfway along the line", {0, 2.5f, -2}, 0.5f, true}, {"beside the line", {2, 2.5f, -2}, 0.5f, false},
        {"behind the target", {0, 0, 1.5f}, 0.5f, false},      {"behind the eye", {0, 5.5f, -6}, 0.5f, false},
        {"holding the eye", {0, 4.2f, -4}, 0.5f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObstructionFader::Obstructs(eye, target, c.centre, c.radius), c.inTheWay) << c.name;
}

} // namespace
