#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file.string() + ": cannot be read");
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file.string(), errors);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& name,
                                              std::vector<std::string>& errors) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    size_t before = errors.size();
    for (int number = 1; std::getline(lines, line); ++number) {
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        auto fail = [&](const std::string& why) { errors.push_back(name + ":" + std::to_string(number) + ": " + why); };
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            fail("not a JSON object");
            continue;
        }
        InputEvent e;
        if (!json.contains("frame") || !json["frame"].is_number_unsigned() || json["frame"].get<uint64_t>() == 0) {
            fail("\"frame\" must be a whole number from 1");
            continue;
        }
        e.frame = json["frame"].get<uint64_t>();
        std::string type = json.value("type", "");
        if (type == "pointer_down" || type == "pointer_up") {
            if (!json.contains("x") || !json.contains("y") || !json["x"].is_number() || !json["y"].is_number()) {
                fail("a pointer event needs numbers \"x\" and \"y\"");
                continue;
            }
            e.type = type == "pointer_down" ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            e.position = {json["x"].get<float>(), json["y"].get<float>()};
        } else if (type == "key_down" || type == "key_up") {
            if (!json.contains("key") || !json["key"].is_string() || json["key"].get<std::string>().empty()) {
                fail("a key event needs a \"key\" name");
                continue;
            }
            e.type = type == "key_down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.key = json["key"].get<std::string>();
        } else {
            fail("unknown \"type\" '" + type + "' (pointer_down, pointer_up, key_down, key_up)");
            continue;
        }
        script._events.push_back(std::move(e));
    }
    if (errors.size() != before) return std::nullopt;
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

void InputScript::Add(InputEvent e) {
    auto at = std::upper_bound(_events.begin() + static_cast<long>(_next), _events.end(), e.frame,
                               [](uint64_t f, const InputEvent& x) { return f < x.frame; });
    _events.insert(at, std::move(e));
}

void InputScript::Apply(uint64_t frame, InputState& state) {
    // Events of frames already gone (a script that starts late) are dropped, not replayed.
    while (_next < _events.size() && _events[_next].frame < frame) ++_next;
    for (; _next < _events.size() && _events[_next].frame == frame; ++_next) {
        const InputEvent& e = _events[_next];
        switch (e.type) {
        case InputEvent::Type::PointerDown: state.PointerDown(e.position); break;
        case InputEvent::Type::PointerUp: state.PointerUp(e.position); break;
        case InputEvent::Type::KeyDown: state.KeyDown(e.key); break;
        case InputEvent::Type::KeyUp: state.KeyUp(e.key); break;
        }
    }
}

} // namespace engine
