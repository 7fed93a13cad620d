#pragma once
// A recorded or written input log that drives a run: one JSON object per line,
//   {"frame": 30, "type": "pointer_down", "x": 270, "y": 480}
//   {"frame": 31, "type": "pointer_up", "x": 270, "y": 480}
//   {"frame": 40, "type": "key_down", "key": "p"}
//   {"frame": 41, "type": "key_up", "key": "p"}
// Frames count from 1 (the first frame of the run). Pointer positions are pixels from the
// bottom-left of the screen. Blank lines and lines starting with # are skipped.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct InputEvent {
    enum class Type { PointerDown, PointerUp, KeyDown, KeyUp };
    uint64_t frame = 0;
    Type type = Type::PointerDown;
    glm::vec2 position{0.0f};
    std::string key;
};

class InputScript {
public:
    // Fails with one message per bad line ("input.jsonl:3: ..."); an empty list means success.
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::vector<std::string>& errors);
    static std::optional<InputScript> Parse(const std::string& text, const std::string& name,
                                            std::vector<std::string>& errors);

    // Feeds the events of `frame` into the state (call after the state's BeginFrame).
    void Apply(uint64_t frame, InputState& state);
    void Add(InputEvent e);
    bool Finished() const { return _next >= _events.size(); }
    uint64_t LastFrame() const { return _events.empty() ? 0 : _events.back().frame; }

private:
    std::vector<InputEvent> _events;  // sorted by frame, stable
    size_t _next = 0;
};

} // namespace engine
