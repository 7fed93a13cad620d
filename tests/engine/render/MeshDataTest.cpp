// The procedural primitives: authored sizes, closed outward-facing surfaces, sane normals.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/MeshData.h"

namespace engine {
namespace {

// One row of the parameter table. The bounds are the exact extents the mesh must reach, and
// insideOf maps a surface point to an interior point, so that point minus insideOf(point) leads
// outward.
struct PrimitiveCase {
    std::string name;
    std::function<MeshData()> build;
    glm::vec3 boundsMin, boundsMax;
    // Where "outward" points from: a centre point for convex solids, the ring for the torus.
    std::function<glm::vec3(const glm::vec3&)> insideOf;
};

// gtest finds this by argument-dependent lookup and prints the case name when a test fails,
// instead of the struct's raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

glm::vec3 Origin(const glm::vec3&) { return glm::vec3(0.0f); }
// The nearest point of the torus's centre circle (radius 0.5 in the xz plane).
glm::vec3 OnRing(const glm::vec3& p) {
    // Dropping y and scaling to 0.5 gives the ring point: (0.6, 0, 0) maps to (0.5, 0, 0), so
    // outward is (0.1, 0, 0). A point on the y axis has no direction to normalise and comes back
    // as zero.
    glm::vec3 flat(p.x, 0.0f, p.z);
    return glm::length(flat) > 0.0f ? glm::normalize(flat) * 0.5f : flat;
}

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasTheAuthoredBounds) {
    MeshData m = GetParam().build();
    ASSERT_FALSE(m.vertices.empty());
    // The limits start inverted, so the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], GetParam().boundsMin[a], 1e-4f) << "axis " << a;
        EXPECT_NEAR(hi[a], GetParam().boundsMax[a], 1e-4f) << "axis " << a;
    }
}

TEST_P(PrimitiveTest, TrianglesFaceOutwardAndNormalsAreUnit) {
    MeshData m = GetParam().build();
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_GT(m.TriangleCount(), 0u);
    int inward = 0, degenerate = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        ASSERT_LT(m.indices[t + 2], m.vertices.size());
        const glm::vec3& a = m.vertices[m.indices[t]].position;
        const glm::vec3& b = m.vertices[m.indices[t + 1]].position;
        const glm::vec3& c = m.vertices[m.indices[t + 2]].position;
        // The winding order decides which way this cross product points, and its length is twice
        // the triangle's area, so a triangle with two equal corners gives zero.
        glm::vec3 face = glm::cross(b - a, c - a);
        if (glm::length(face) < 1e-9f) {
            ++degenerate;
            continue;
        }
        glm::vec3 centre = (a + b + c) / 3.0f;
        // A face seen exactly edge-on from the interior point gives zero and counts as inward too.
        if (glm::dot(face, centre - GetParam().insideOf(centre)) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(degenerate, 0);
    for (const auto& v : m.vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // The small negative limit leaves room for rounding where a normal is almost at right
        // angles to the outward direction.
        EXPECT_GE(glm::dot(v.normal, v.position - GetParam().insideOf(v.position)), -1e-4f);
    }
}

// The torus ring radius of 0.5 must match the constant in OnRing; with the 0.1 tube it gives the
// 0.6 bound. Names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"Box", [] { return MeshData::Box(); }, glm::vec3(-0.5f), glm::vec3(0.5f), Origin},
        PrimitiveCase{"Sphere", [] { return MeshData::Sphere(); }, glm::vec3(-0.5f), glm::vec3(0.5f), Origin},
        PrimitiveCase{
            "Cylinder", [] { return MeshData::Cylinder(); }, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, Origin},
        PrimitiveCase{"Capsule", [] { return MeshData::Capsule(); }, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, Origin},
        PrimitiveCase{"Cone", [] { return MeshData::Cone(); }, glm::vec3(-0.5f), glm::vec3(0.5f), Origin},
        PrimitiveCase{
            "Torus", [] { return MeshData::Torus(0.5f, 0.1f); }, {-0.6f, -0.1f, -0.6f}, {0.6f, 0.1f, 0.6f}, OnRing},
        // The plane is one-sided: everything must face up, away from any point below it.
        PrimitiveCase{"Plane",
                      [] { return MeshData::Plane(10.0f, 4); },
                      {-5.0f, 0.0f, -5.0f},
                      {5.0f, 0.0f, 5.0f},
                      [](const glm::vec3& p) { return p - glm::vec3(0, 1, 0); }}),
    [](const auto& info) { return info.param.name; });

// Six faces with four corners of their own make 24 vertices, where shared corners would make 8;
// two triangles a face make 12.
TEST(MeshDataTest, BoxFacesAreSeparateSoEdgesStaySharp) {
    MeshData box = MeshData::Box(glm::vec3(2.0f, 1.0f, 4.0f));
    EXPECT_EQ(box.vertices.size(), 24u);
    EXPECT_EQ(box.TriangleCount(), 12u);
    for (const auto& v : box.vertices) {
        // Each normal is one axis, and the vertex sits on that face of a 2x1x4 box.
        int axis = std::abs(v.normal.x) > 0.5f ? 0 : std::abs(v.normal.y) > 0.5f ? 1 : 2;
        // Half the size on each axis. The normal's sign picks the side: a normal of (0, -1, 0)
        // requires y to be -0.5.
        float half = glm::vec3(1.0f, 0.5f, 2.0f)[axis];
        EXPECT_FLOAT_EQ(v.position[axis], half * v.normal[axis]);
    }
}

} // namespace
} // namespace engine
