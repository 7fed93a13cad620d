#pragma once
// A recorded or written input log that drives a run: one JSON object per line,
//   {"frame": 30, "type": "pointer_down", "x": 270, "y": 480}
//   {"frame": 31, "type": "pointer_up", "x": 270, "y": 480}
//   {"frame": 40, "type": "key_down", "key": "p"}
//   {"frame": 41, "type": "key_up", "key": "p"}
//   {"frame": 50, "type": "focus_lost"}      the game loses the screen (as a minimised window)
//   {"frame": 90, "type": "focus_gained"}    and gets it back
// Frames count from 1 (the first frame of the run). Pointer positions are pixels from the
// bottom-left of the screen. Blank lines and lines starting with # are skipped.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct InputEvent {
    enum class Type { PointerDown, PointerUp, KeyDown, KeyUp, FocusLost, FocusGained };
    uint64_t frame = 0;
    Type type = Type::PointerDown;
    glm::vec2 position{0.0f};
    std::string key;
};

class InputScript {
public:
    // A line that is not an event (not JSON, a field missing or of the wrong type, an unknown
    // type) is skipped and described in `errors` with its line number ("input.jsonl:3: ...");
    // the other lines still make the script. Load fails only when the file cannot be read, is
    // not a regular file (a device, a FIFO, a directory) or is larger than MAX_FILE_BYTES.
    static constexpr size_t MAX_FILE_BYTES = 16 << 20;
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::vector<std::string>& errors);
    // Past the first 20 bad lines, one more message counts the rest.
    static InputScript Parse(std::istream& lines, const std::string& name, std::vector<std::string>& errors);
    static InputScript Parse(const std::string& text, const std::string& name, std::vector<std::string>& errors);
    size_t EventCount() const { return _events.size(); }

    // Feeds the events of `frame` into the state (call after the state's BeginFrame).
    void Apply(uint64_t frame, InputState& state);
    void Add(InputEvent e);
    bool Finished() const { return _next >= _events.size(); }
    uint64_t LastFrame() const { return _events.empty() ? 0 : _events.back().frame; }

private:
    std::vector<InputEvent> _events; // sorted by frame, stable
    size_t _next = 0;
};

} // namespace engine
