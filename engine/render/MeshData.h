#pragma once
// A mesh on the CPU side: vertices and triangle indices, and the procedural primitives the game
// is built from. Sizes follow the primitives the levels were authored against, so authored scales
// carry over: box 1x1x1, sphere diameter 1, cylinder and capsule 2 tall with diameter 1,
// plane 10x10 facing +y; all centred on the origin. The torus (hoop rings) lies in the xz plane
// around the y axis. Triangles are wound so the outward normal is cross(b - a, c - a) taken
// component-wise; the renderer sets its front face to match the left-handed world.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    size_t TriangleCount() const { return indices.size() / 3; }

    static MeshData Box(const glm::vec3& size = glm::vec3(1.0f));
    static MeshData Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 6);
    static MeshData Torus(float majorRadius = 0.5f, float minorRadius = 0.06f, int segments = 40, int sides = 12);
    static MeshData Plane(float size = 10.0f, int subdivisions = 1);
    static MeshData Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // A unit square in the xy plane facing -z, the shape of billboards and ground discs.
    static MeshData Quad();
};

} // namespace engine
