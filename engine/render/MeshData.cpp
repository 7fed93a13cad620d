#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 6.28318530717959f;

// Adds a triangle wound so its face normal agrees with the normals its vertices carry; the
// generators then only have to get positions and normals right, never the index order.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const auto& va = m.vertices[a];
    const auto& vb = m.vertices[b];
    const auto& vc = m.vertices[c];
    glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    glm::vec3 intended = va.normal + vb.normal + vc.normal;
    if (glm::dot(face, intended) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A (cols x rows) patch of quads over a parametric surface; f maps (u, v) in 0..1 to a vertex.
void AddGrid(MeshData& m, int cols, int rows, const std::function<MeshVertex(float, float)>& f) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= cols; ++c) {
            float u = static_cast<float>(c) / cols;
            float v = static_cast<float>(r) / rows;
            MeshVertex vert = f(u, v);
            vert.uv = glm::vec2(u, v);
            m.vertices.push_back(vert);
        }
    }
    auto at = [&](int c, int r) { return base + static_cast<uint32_t>(r * (cols + 1) + c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Skip the zero-area halves at poles and apexes, where a whole row shares one point.
            uint32_t q[4] = {at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1)};
            auto distinct = [&](uint32_t a, uint32_t b) {
                return glm::distance(m.vertices[a].position, m.vertices[b].position) > 1e-6f;
            };
            if (distinct(q[0], q[1])) AddTriangle(m, q[0], q[1], q[2]);
            if (distinct(q[2], q[3])) AddTriangle(m, q[0], q[2], q[3]);
        }
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddCap(MeshData& m, float radius, float y, float facing, int segments) {
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    glm::vec3 n(0.0f, facing, 0.0f);
    m.vertices.push_back({{0.0f, y, 0.0f}, n, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
        float a = TWO_PI * i / segments;
        glm::vec2 d(std::sin(a), std::cos(a));
        m.vertices.push_back({{radius * d.x, y, radius * d.y}, n, d * 0.5f + 0.5f});
    }
    for (int i = 0; i < segments; ++i) AddTriangle(m, centre, centre + 1 + i, centre + 2 + i);
}

glm::vec3 AroundY(float u) { return glm::vec3(std::sin(TWO_PI * u), 0.0f, std::cos(TWO_PI * u)); }

} // namespace

MeshData MeshData::Box(const glm::vec3& size) {
    MeshData m;
    glm::vec3 h = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Two axes across the face, chosen so that cross(u, v) == n.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, n.y) : glm::vec3(n.z, 0, -n.x) * -1.0f;
        glm::vec3 v = glm::cross(n, u);
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            glm::vec3 p = (n + u * c.x + v * c.y) * h;
            m.vertices.push_back({p, n, c * 0.5f + 0.5f});
        }
        AddTriangle(m, base, base + 1, base + 2);
        AddTriangle(m, base, base + 2, base + 3);
    }
    return m;
}

MeshData MeshData::Sphere(float radius, int segments, int rings) {
    MeshData m;
    AddGrid(m, segments, rings, [&](float u, float v) {
        float lat = PI * (v - 0.5f);
        glm::vec3 n = AroundY(u) * std::cos(lat) + glm::vec3(0, std::sin(lat), 0);
        return MeshVertex{n * radius, n, {}};
    });
    return m;
}

MeshData MeshData::Cylinder(float radius, float height, int segments) {
    MeshData m;
    float h = height * 0.5f;
    AddGrid(m, segments, 1, [&](float u, float v) {
        glm::vec3 n = AroundY(u);
        return MeshVertex{n * radius + glm::vec3(0, -h + height * v, 0), n, {}};
    });
    AddCap(m, radius, h, 1.0f, segments);
    AddCap(m, radius, -h, -1.0f, segments);
    return m;
}

MeshData MeshData::Capsule(float radius, float height, int segments, int capRings) {
    MeshData m;
    // Two hemispheres pushed apart by the straight part; one row of the grid spans the middle.
    float straight = std::max(0.0f, height - 2.0f * radius) * 0.5f;
    int rows = capRings * 2 + 1;
    AddGrid(m, segments, rows, [&](float u, float v) {
        int row = static_cast<int>(std::lround(v * rows));
        bool top = row > capRings;
        int capRow = top ? row - 1 : row; // 0..2*capRings over the two hemispheres
        float lat = PI * (static_cast<float>(capRow) / (2 * capRings) - 0.5f);
        glm::vec3 n = AroundY(u) * std::cos(lat) + glm::vec3(0, std::sin(lat), 0);
        glm::vec3 offset(0, top ? straight : -straight, 0);
        return MeshVertex{n * radius + offset, n, {}};
    });
    return m;
}

MeshData MeshData::Torus(float majorRadius, float minorRadius, int segments, int sides) {
    MeshData m;
    AddGrid(m, segments, sides, [&](float u, float v) {
        glm::vec3 out = AroundY(u);
        float a = TWO_PI * v;
        glm::vec3 n = out * std::cos(a) + glm::vec3(0, std::sin(a), 0);
        return MeshVertex{out * majorRadius + n * minorRadius, n, {}};
    });
    return m;
}

MeshData MeshData::Plane(float size, int subdivisions) {
    MeshData m;
    int s = std::max(1, subdivisions);
    AddGrid(m, s, s, [&](float u, float v) {
        return MeshVertex{{(u - 0.5f) * size, 0.0f, (v - 0.5f) * size}, {0, 1, 0}, {}};
    });
    return m;
}

MeshData MeshData::Cone(float radius, float height, int segments) {
    MeshData m;
    float h = height * 0.5f;
    // The side normal leans up by the slope; it is the same all the way to the apex.
    float slope = radius / height;
    AddGrid(m, segments, 1, [&](float u, float v) {
        glm::vec3 out = AroundY(u);
        glm::vec3 n = glm::normalize(out + glm::vec3(0, slope, 0));
        glm::vec3 p = out * (radius * (1.0f - v)) + glm::vec3(0, -h + height * v, 0);
        return MeshVertex{p, n, {}};
    });
    AddCap(m, radius, -h, -1.0f, segments);
    return m;
}

MeshData MeshData::Quad() {
    MeshData m;
    glm::vec3 n(0, 0, -1);
    m.vertices = {{{-0.5f, -0.5f, 0}, n, {0, 0}},
                  {{0.5f, -0.5f, 0}, n, {1, 0}},
                  {{0.5f, 0.5f, 0}, n, {1, 1}},
                  {{-0.5f, 0.5f, 0}, n, {0, 1}}};
    AddTriangle(m, 0, 1, 2);
    AddTriangle(m, 0, 2, 3);
    return m;
}

} // namespace engine
