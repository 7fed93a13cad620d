/*
 * Appends one JSON object to a string, field by field. Begin opens it, each field goes through
 * Key, which writes the comma, line break and name, and End closes it and returns a view of the
 * buffer. _first and _depth carry the state between calls. Every Open needs its Close before End,
 * which closes a single object.
 */
#include "engine/platform/JsonLine.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace engine {

JsonLine& JsonLine::Begin() {
    _text.clear();
    _text += '{';
    _depth = 1;
    _first = true;
    _plain = true;
    return *this;
}

void JsonLine::NewLine() {
    if (_indent < 0) return;
    _text += '\n';
    // With an indent of 2 and two objects open, that is 4 spaces. The return above keeps a
    // negative indent from becoming a huge size_t.
    _text.append(static_cast<size_t>(_indent) * static_cast<size_t>(_depth), ' ');
}

void JsonLine::Key(std::string_view key) {
    if (!_first) _text += ',';
    _first = false;
    NewLine();
    Quoted(key);
    _text += _indent < 0 ? ":" : ": ";
}

void JsonLine::CloseObject() {
    // Lowered before the line break, so that the brace lines up with the line that opened the
    // object.
    --_depth;
    // An empty object stays "{}" in either form.
    if (!_first) NewLine();
    _text += '}';
    // The closed object is itself a field of its parent, so the next key there needs a comma, even
    // after an empty one: {"a":{},"b":1}.
    _first = false;
}

void JsonLine::Quoted(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    _text += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': _text += "\\\""; break;
        case '\\': _text += "\\\\"; break;
        case '\b': _text += "\\b"; break;
        case '\f': _text += "\\f"; break;
        case '\n': _text += "\\n"; break;
        case '\r': _text += "\\r"; break;
        case '\t': _text += "\\t"; break;
        default:
            // The byte is still appended below; the flag alone tells the caller not to use the
            // line.
            if (c >= 0x80) _plain = false;
            if (c < 0x20) {
                _text += "\\u00";
                _text += HEX[c >> 4];
                _text += HEX[c & 15];
            } else {
                _text += ch;
            }
        }
    }
    _text += '"';
}

JsonLine& JsonLine::Text(std::string_view key, std::string_view value) {
    Key(key);
    Quoted(value);
    return *this;
}

JsonLine& JsonLine::Integer(std::string_view key, int64_t value) {
    Key(key);
    // The longest int64_t takes 20 characters, sign included, so to_chars cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    _text.append(digits, end);
    return *this;
}

JsonLine& JsonLine::Boolean(std::string_view key, bool value) {
    Key(key);
    _text += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::Value(std::string_view key, const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::string: return Text(key, value.get_ref<const std::string&>());
    case nlohmann::json::value_t::boolean: return Boolean(key, value.get<bool>());
    case nlohmann::json::value_t::number_integer: return Integer(key, value.get<int64_t>());
    // Not passed to Integer: a value above the int64_t maximum would come out negative.
    case nlohmann::json::value_t::number_unsigned: {
        Key(key);
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value.get<uint64_t>()).ptr;
        _text.append(digits, end);
        return *this;
    }
    case nlohmann::json::value_t::object:
        Open(key);
        // The object's own order is its keys' order, the order a dump prints.
        for (auto it = value.begin(); it != value.end(); ++it) Value(it.key(), it.value());
        return Close();
    // Nulls, arrays and floats end here with nothing written, not even the key.
    default: _plain = false; return *this;
    }
}

JsonLine& JsonLine::Open(std::string_view key) {
    Key(key);
    _text += '{';
    ++_depth;
    _first = true;
    return *this;
}

JsonLine& JsonLine::Close() {
    CloseObject();
    return *this;
}

std::string_view JsonLine::End() {
    CloseObject();
    return _text;
}

} // namespace engine
