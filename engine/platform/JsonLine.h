#pragma once
// One event-log line written as JSON text into a buffer reserved once, so that an event sent in
// play (a haptic, a level's progression, a social event) reaches the log with nothing allocated.
// The text is what nlohmann's dump prints for the same object: the caller adds the keys in
// alphabetical order (the order a dump prints them), strings escaped the same way; no spaces, or
// with an indent, the dump's indented form (a save file's text, written in play the same way).
//
// Text outside plain ASCII is not written here (nlohmann checks UTF-8 and replaces bad bytes,
// which this writer does not attempt): such a line reports !Plain() and the caller writes it
// through nlohmann instead, so every line comes out the same either way.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonLine {
public:
    // indent as the dump's: -1 prints no spaces and no line breaks; 0 or more, a field a line.
    explicit JsonLine(size_t reserve = 256, int indent = -1) : _indent(indent) { _text.reserve(reserve); }

    // Starts a new line: `{`.
    JsonLine& Begin();
    JsonLine& Text(std::string_view key, std::string_view value);
    JsonLine& Integer(std::string_view key, int64_t value);
    JsonLine& Boolean(std::string_view key, bool value);
    // A value of a json (a string, an integer or a boolean; an object of those, nested): anything
    // else makes the line not plain.
    JsonLine& Value(std::string_view key, const nlohmann::json& value);
    // A nested object under key, up to its Close.
    JsonLine& Open(std::string_view key);
    JsonLine& Close();
    // Closes the line: its text, valid until the next Begin.
    std::string_view End();

    // False when some text could not be written as plain JSON here (see above).
    bool Plain() const { return _plain; }

private:
    void Key(std::string_view key);
    void Quoted(std::string_view text);
    // A line break and the indent of the object being written, when indented.
    void NewLine();
    void CloseObject();

    std::string _text;
    int _indent;
    int _depth = 0;     // the objects open
    bool _first = true; // no comma before the next field: the object has none yet
    bool _plain = true;
};

} // namespace engine
