// Cost of one play-like frame (about 60 lit meshes, blob shadows, UI rects and two labels) at
// 540x960 off-screen on the software rasteriser, against a bare GL loop drawing the same meshes
// with one trivial shader; and the time from start to the first frame on screen.
// Goals: the renderer within 1.5x of the bare loop, 60+ fps; start-up reported.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// As close to process start as a static can get; /proc gives the true start, to 10 ms.
const Clock::time_point STATIC_INIT = Clock::now();

double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    for (int i = 0; i < 22 && stat >> field; ++i) {}
    std::ifstream uptime("/proc/uptime");
    double up = 0.0;
    uptime >> up;
    return up - std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void UseOffscreen() {
    static std::string dir = [] {
        char pattern[] = "/tmp/hh_bench_render_XXXXXX";
        const char* d = mkdtemp(pattern);
        return std::string(d ? d : "/tmp");
    }();
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

struct SceneObject {
    PrimitiveMesh mesh;
    glm::mat4 model;
    glm::vec4 colour;
    bool shadow;
};

glm::mat4 Pose(glm::vec3 p, glm::vec3 scale, float yawDegrees = 0.0f, float pitchDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    m = glm::rotate(m, glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
    return glm::scale(m, scale);
}

// A track of platforms running away from the camera, poles, hoops to jump through, balls and a
// capsule figure: 61 meshes.
std::vector<SceneObject> PlayScene() {
    std::vector<SceneObject> s;
    s.push_back({PrimitiveMesh::Plane, Pose({0, 0, 20}, {4, 1, 6}), {0.35f, 0.6f, 0.35f, 1}, false});
    for (int i = 0; i < 20; ++i) {
        float z = i * 2.2f;
        s.push_back({PrimitiveMesh::Box, Pose({(i % 3 - 1) * 1.5f, 0.25f + (i % 4) * 0.2f, z}, {1.4f, 0.3f, 1.8f}),
                     {0.9f, 0.55f + 0.02f * i, 0.3f, 1}, false});
    }
    for (int i = 0; i < 12; ++i) {
        s.push_back({PrimitiveMesh::Cylinder, Pose({i % 2 ? 3.0f : -3.0f, 1.0f, i * 3.5f}, {0.3f, 1.0f, 0.3f}),
                     {0.8f, 0.8f, 0.85f, 1}, true});
    }
    for (int i = 0; i < 10; ++i) {
        s.push_back({PrimitiveMesh::Torus, Pose({(i % 3 - 1) * 1.5f, 2.0f, 3.0f + i * 4.0f}, glm::vec3(2.0f), 0, 90),
                     {1.0f, 0.85f, 0.1f, 1}, false});
    }
    for (int i = 0; i < 10; ++i) {
        s.push_back({PrimitiveMesh::Sphere, Pose({(i % 5 - 2) * 0.9f, 1.3f + (i % 2) * 0.6f, 2.0f + i * 3.0f}, glm::vec3(0.5f)),
                     {0.9f, 0.2f, 0.25f, 1}, true});
    }
    for (int i = 0; i < 6; ++i) {
        s.push_back({PrimitiveMesh::Capsule, Pose({0.0f + (i % 2) * 0.3f, 1.4f, 0.5f + i * 0.1f}, {0.3f, 0.35f, 0.3f}, 20.0f * i),
                     {0.2f, 0.4f, 0.95f, 1}, true});
    }
    s.push_back({PrimitiveMesh::Cone, Pose({-1.5f, 1.2f, 12.0f}, glm::vec3(0.8f)), {0.6f, 0.3f, 0.9f, 1}, true});
    s.push_back({PrimitiveMesh::Cone, Pose({1.5f, 1.2f, 18.0f}, glm::vec3(0.8f)), {0.6f, 0.3f, 0.9f, 1}, true});
    return s;
}

Camera PlayCamera() {
    Camera cam;
    cam.position = {0.0f, 5.0f, -6.0f};
    cam.rotation = glm::angleAxis(glm::radians(22.0f), glm::vec3(1, 0, 0));
    cam.fieldOfView = 60.0f;
    return cam;
}

void DrawPlayFrame(Renderer& r, const std::vector<SceneObject>& scene, const Camera& cam) {
    r.BeginFrame(cam, {0.55f, 0.75f, 0.95f, 1.0f});
    for (const auto& o : scene) {
        r.DrawMesh(r.Primitive(o.mesh), o.model, {o.colour});
        if (o.shadow) r.DrawBlobShadow(glm::vec3(o.model[3]), 0.4f, 0.0f);
    }
    glm::vec2 size(r.ViewportSize());
    r.DrawRect({20, size.y - 70, size.x - 40, 16}, {0, 0, 0, 0.35f}, 8);  // progress bar
    r.DrawRect({20, size.y - 70, (size.x - 40) * 0.6f, 16}, {1, 1, 1, 0.9f}, 8);
    r.DrawRect({20, 20, 150, 60}, {0.1f, 0.1f, 0.1f, 0.6f}, 14);  // buttons
    r.DrawRect({size.x - 170, 20, 150, 60}, {0.1f, 0.1f, 0.1f, 0.6f}, 14);
    r.DrawRect({size.x * 0.5f - 110, size.y - 200, 220, 90}, {0.0f, 0.0f, 0.0f, 0.3f}, 20);
    r.DrawRect({size.x * 0.5f - 40, 30, 80, 40}, {1.0f, 0.8f, 0.2f, 1.0f}, 20);
    r.DrawText(r.BoldFont(), "LEVEL 1", 48.0f, {size.x * 0.5f - 110, size.y - 200, 220, 90}, HorizontalAlign::Center,
               VerticalAlign::Middle, {1, 1, 1, 1});
    r.DrawText(r.RegularFont(), "Score 1250", 28.0f, {20, size.y - 50, size.x - 40, 40}, HorizontalAlign::Right,
               VerticalAlign::Middle, {1, 1, 1, 1});
    r.EndFrame();
}

// Start to first frame: window, context, shaders, meshes, fonts and the glyphs the first frame
// shows, then the swap. The first iteration also reports the time since the process started.
void BM_StartupToFirstFrame(benchmark::State& state) {
    UseOffscreen();
    Log::SetConsoleEnabled(false);
    bool first = true;
    for (auto _ : state) {
        Window window;
        Renderer renderer;
        WindowSettings settings;
        settings.vsync = false;
        if (!window.Open(settings) || !renderer.Init()) {
            state.SkipWithError("no off-screen GL 3.3 context");
            return;
        }
        DrawPlayFrame(renderer, PlayScene(), PlayCamera());
        window.SwapBuffers();
        glFinish();
        if (first) {
            first = false;
            state.counters["since_static_init_ms"] =
                std::chrono::duration<double, std::milli>(Clock::now() - STATIC_INIT).count();
            state.counters["since_process_start_ms"] = SecondsSinceProcessStart() * 1000.0;
        }
        renderer.Shutdown();
        window.Close();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_RendererPlayFrame(benchmark::State& state) {
    UseOffscreen();
    Window window;
    Renderer renderer;
    WindowSettings settings;
    settings.vsync = false;
    if (!window.Open(settings) || !renderer.Init()) {
        state.SkipWithError("no off-screen GL 3.3 context");
        return;
    }
    auto scene = PlayScene();
    Camera cam = PlayCamera();
    DrawPlayFrame(renderer, scene, cam);  // bake the label sizes outside the timing
    glFinish();
    if (const char* path = std::getenv("HH_BENCH_SCREENSHOT")) Screenshot::ReadPixels().SavePng(path);
    for (auto _ : state) {
        DrawPlayFrame(renderer, scene, cam);
        window.SwapBuffers();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["meshes"] = renderer.Stats().meshInstances;
    renderer.Shutdown();
}
BENCHMARK(BM_RendererPlayFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The floor: the same meshes and transforms, one program that writes a flat colour, one draw
// per object with its own buffers, nothing else.
void BM_BareGlLoop(benchmark::State& state) {
    UseOffscreen();
    Window window;
    WindowSettings settings;
    settings.vsync = false;
    if (!window.Open(settings)) {
        state.SkipWithError("no off-screen GL 3.3 context");
        return;
    }
    const char* vs = "#version 330 core\nlayout(location=0) in vec3 p; uniform mat4 mvp;\n"
                     "void main() { gl_Position = mvp * vec4(p, 1.0); }\n";
    const char* fs = "#version 330 core\nuniform vec4 colour; out vec4 o;\nvoid main() { o = colour; }\n";
    Shader shader;
    if (!shader.Build("bare", vs, fs)) {
        state.SkipWithError("bare shader");
        return;
    }
    struct GpuMesh {
        GLuint vao, vbo, ibo;
        GLsizei count;
    };
    const MeshData sources[] = {MeshData::Box(),    MeshData::Sphere(), MeshData::Cylinder(), MeshData::Capsule(),
                                MeshData::Torus(),  MeshData::Plane(),  MeshData::Cone()};
    std::vector<GpuMesh> meshes;
    for (const MeshData& m : sources) {
        GpuMesh g{};
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, m.vertices.size() * sizeof(MeshVertex), m.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, m.indices.size() * 4, m.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        g.count = static_cast<GLsizei>(m.indices.size());
        meshes.push_back(g);
    }
    auto scene = PlayScene();
    Camera cam = PlayCamera();
    glm::ivec2 size = window.DrawableSize();
    glm::mat4 vp = cam.ViewProjection(static_cast<float>(size.x) / size.y);
    GLint mvpAt = shader.Uniform("mvp"), colourAt = shader.Uniform("colour");
    for (auto _ : state) {
        glViewport(0, 0, size.x, size.y);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glClearColor(0.55f, 0.75f, 0.95f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        shader.Use();
        for (const auto& o : scene) {
            const GpuMesh& g = meshes[static_cast<int>(o.mesh)];
            glm::mat4 mvp = vp * o.model;
            glUniformMatrix4fv(mvpAt, 1, GL_FALSE, glm::value_ptr(mvp));
            glUniform4fv(colourAt, 1, glm::value_ptr(o.colour));
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        }
        window.SwapBuffers();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    for (auto& g : meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    shader.Release();
}
BENCHMARK(BM_BareGlLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
