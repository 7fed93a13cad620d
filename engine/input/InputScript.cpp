/*
 * Turns a text log of JSON lines into input events and plays them into an InputState frame by
 * frame. Load reads the file and hands its text to Parse, which has ReadEvent check each line and
 * then sorts what passed by frame. Apply walks the sorted list with _next, a cursor that only
 * moves forward, so its frame numbers must not go down from call to call. Add can put in further
 * events while the script is playing.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <istream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/BoundedFile.h"

namespace engine {
namespace {

using nlohmann::json;

// Positions far off any screen are refused: a pointer position becomes a camera ray, and a
// value near the float limits would turn into infinities there.
constexpr double MAX_COORDINATE = 1e6;
// A file of nothing but bad lines is described by its first few.
constexpr uint64_t MAX_REPORTED = 20;

bool IsCoordinate(const json& v) {
    // The type test comes first because get<double> throws on a value that is not a number.
    return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= MAX_COORDINATE;
}

// Reads one line into `e`, or says what is wrong with it. Only fields of the right JSON type
// are read, so no value can make the reader throw.
std::string ReadEvent(const json& line, InputEvent& e) {
    // Text that is not JSON ends up here too: Parse has the parser give a discarded value instead
    // of throwing, and that is no object.
    if (!line.is_object()) return "not a JSON object";
    auto frame = line.find("frame");
    // The parser stores only whole numbers without a minus sign as unsigned, so -1 and 30.0 are
    // refused, and 0 by the last test.
    if (frame == line.end() || !frame->is_number_unsigned() || frame->get<uint64_t>() == 0)
        return "\"frame\" must be a whole number from 1";
    e.frame = frame->get<uint64_t>();
    auto typeField = line.find("type");
    if (typeField == line.end() || !typeField->is_string())
        return "\"type\" must be a string: pointer_down, pointer_up, key_down, key_up, focus_lost or focus_gained";
    const std::string& type = typeField->get_ref<const std::string&>();
    if (type == "pointer_down" || type == "pointer_up") {
        auto x = line.find("x"), y = line.find("y");
        if (x == line.end() || y == line.end() || !IsCoordinate(*x) || !IsCoordinate(*y))
            return "a pointer event needs numbers \"x\" and \"y\" (pixels, at most 1000000 either way)";
        e.type = type == "pointer_down" ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        e.position = {static_cast<float>(x->get<double>()), static_cast<float>(y->get<double>())};
        return {};
    }
    if (type == "key_down" || type == "key_up") {
        auto key = line.find("key");
        if (key == line.end() || !key->is_string() || key->get_ref<const std::string&>().empty())
            return "a key event needs a \"key\" name";
        e.type = type == "key_down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = key->get<std::string>();
        return {};
    }
    if (type == "focus_lost" || type == "focus_gained") {
        e.type = type == "focus_lost" ? InputEvent::Type::FocusLost : InputEvent::Type::FocusGained;
        return {};
    }
    // Dumping the name as JSON adds quotes and escapes line breaks, so the message stays on one
    // line. A name of 50 plain letters becomes 52 characters and is cut to 40 plus the dots.
    std::string shown = json(type).dump(-1, ' ', false, json::error_handler_t::replace);
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    return "unknown \"type\" " + shown + " (pointer_down, pointer_up, key_down, key_up, focus_lost, focus_gained)";
}

} // namespace

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::string text;
    std::string problem = engine::BoundedFile::Read(file, MAX_FILE_BYTES, "an input script", text);
    if (!problem.empty()) {
        errors.push_back(file.string() + ": " + problem);
        return std::nullopt;
    }
    return Parse(text, file.string(), errors);
}

InputScript InputScript::Parse(const std::string& text, const std::string& name, std::vector<std::string>& errors) {
    std::istringstream in(text);
    return Parse(in, name, errors);
}

InputScript InputScript::Parse(std::istream& lines, const std::string& name, std::vector<std::string>& errors) {
    InputScript script;
    std::string line;
    uint64_t skipped = 0;
    for (uint64_t number = 1; std::getline(lines, line); ++number) {
        // The \r is there for files with CRLF line ends, whose blank lines would otherwise count
        // as bad.
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        InputEvent e;
        std::string problem = ReadEvent(json::parse(line, nullptr, false), e);
        if (problem.empty()) {
            script._events.push_back(std::move(e));
        } else if (++skipped <= MAX_REPORTED) {
            // With 25 bad lines, 20 are described here and the message after the loop counts the
            // other 5.
            errors.push_back(name + ":" + std::to_string(number) + ": " + problem + "; line skipped");
        }
    }
    if (skipped > MAX_REPORTED)
        errors.push_back(name + ": " + std::to_string(skipped - MAX_REPORTED) + " more lines skipped");
    // Stable, so events of one frame keep the order of their lines; a press and its release must
    // not swap.
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

void InputScript::Add(InputEvent e) {
    // The search starts at _next, so a new event never lands among those already played, and
    // upper_bound puts it after others of its frame. With frames 10, 20, 30 and _next at 1, a new
    // 20 goes in just before 30.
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
        case InputEvent::Type::FocusLost: state.LoseFocus(); break;
        case InputEvent::Type::FocusGained: state.GainFocus(); break;
        }
    }
}

} // namespace engine
