#pragma once
// One event-log line written as JSON text into a buffer reserved once, so that an event sent in
// play (a haptic, a level's progression, a social event) reaches the log with nothing allocated.
// The text is what nlohmann's dump prints for the same object: the caller adds the keys in
// alphabetical order (the order a dump prints them), no spaces, strings escaped the same way.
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
    explicit JsonLine(size_t reserve = 256) { _text.reserve(reserve); }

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

    std::string _text;
    bool _first = true; // no comma before the next field
    bool _plain = true;
};

} // namespace engine
