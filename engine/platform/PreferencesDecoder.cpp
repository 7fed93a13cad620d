#include "engine/platform/PreferencesDecoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using json = nlohmann::json;

constexpr size_t MAX_SHOWN = 40;

std::string Shorten(std::string text) {
    if (text.size() > MAX_SHOWN) text.replace(MAX_SHOWN, std::string::npos, "...");
    return text;
}

// A key or a string value as it would appear in the file, safe for a one-line message.
std::string ShownString(const std::string& s) {
    return Shorten(json(s).dump(-1, ' ', false, json::error_handler_t::replace));
}

// A number that does not fit a double (1e400, or 400 digits) stops any JSON reader with an
// error about the whole text. Such a number is one bad value, not a bad file: before parsing,
// each one is turned into a string that starts with U+0000, which no int can be mistaken for,
// and reported as a number out of range when it is read.
const char OVERFLOW_MARK = '\0';

bool IsJsonNumber(const std::string& t) {
    size_t i = 0, n = t.size();
    auto digits = [&] {
        size_t from = i;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    if (i < n && t[i] == '-') ++i;
    if (i < n && t[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < n && t[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == n;
}

constexpr size_t MARK_EXTRA = 8; // the two quotes and "\u0000"

// `marks` gets where each marked number starts in the returned text.
std::string MarkOverflowingNumbers(const std::string& text, std::vector<size_t>& marks) {
    std::string out;
    bool changed = false;
    size_t copied = 0;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '"') { // skip the string, escapes included
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        size_t end = text.find_first_not_of("0123456789+-.eE", i);
        if (end == std::string::npos) end = text.size();
        std::string token = text.substr(i, end - i);
        if (IsJsonNumber(token) && std::isinf(std::strtod(token.c_str(), nullptr))) {
            if (!changed) out.reserve(text.size() + 16);
            changed = true;
            out.append(text, copied, i - copied);
            marks.push_back(out.size());
            out += "\"\\u0000" + token + "\"";
            copied = end;
        }
        i = end;
    }
    if (!changed) return text;
    out.append(text, copied, std::string::npos);
    return out;
}

// Reads the events of the parser without building a tree: only the top-level object's own
// values matter, anything nested is skipped over whatever its depth.
class SaveReader final : public json::json_sax_t {
public:
    explicit SaveReader(PreferencesDecoder::Result& result) : _result(result) {}

    std::string topKind;              // kind of the whole text's value
    std::optional<size_t> parseError; // the byte where the text stops being JSON

    bool null() override { return Scalar("null", "null"); }
    bool boolean(bool b) override { return Scalar(b ? "true" : "false", "boolean"); }
    bool number_integer(number_integer_t v) override {
        if (v >= INT_MIN && v <= INT_MAX) return Int(int(v));
        return Bad(std::to_string(v) + ", outside the int range", "number");
    }
    bool number_unsigned(number_unsigned_t v) override {
        if (v <= number_unsigned_t(INT_MAX)) return Int(int(v));
        return Bad(std::to_string(v) + ", outside the int range", "number");
    }
    bool number_float(number_float_t, const string_t& token) override { return Scalar(Shorten(token), "number"); }
    bool string(string_t& s) override {
        if (!s.empty() && s[0] == OVERFLOW_MARK)
            return Bad(Shorten(s.substr(1)) + ", a number outside the int range", "number");
        return Scalar(ShownString(s), "string");
    }
    bool binary(binary_t&) override { return Scalar("binary data", "binary"); } // never from JSON text
    bool start_object(std::size_t) override { return Open("an object", "object"); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open("an array", "array"); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        if (_depth == 1) _key = k;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        parseError = position;
        return false;
    }

private:
    bool InTopObject() const { return _depth == 1 && topKind == "object"; }

    // The start of a value; returns whether it is a value of the top-level object.
    bool Begin(const char* kind) {
        if (_depth == 0) topKind = kind;
        return InTopObject();
    }
    bool Int(int v) {
        if (Begin("number")) _result.values[_key] = v;
        return true;
    }
    bool Bad(const std::string& why, const char* kind) {
        if (Begin(kind)) Reject(why);
        return true;
    }
    bool Scalar(const std::string& shown, const char* kind) {
        if (Begin(kind)) Reject(std::string(shown).append(" (a ").append(kind).append("), not an int"));
        return true;
    }
    bool Open(const char* shown, const char* kind) {
        if (Begin(kind)) Reject(std::string(shown).append(", not an int"));
        ++_depth;
        return true;
    }
    bool Close() {
        --_depth;
        return true;
    }
    void Reject(const std::string& why) {
        _result.values.erase(_key);
        _result.badKeys.push_back("key " + ShownString(_key) + " holds " + why);
    }

    PreferencesDecoder::Result& _result;
    size_t _depth = 0;
    std::string _key;
};

} // namespace

PreferencesDecoder::Result PreferencesDecoder::Decode(const std::string& text) {
    Result result;
    if (text.empty()) {
        result.problem = "is empty";
        return result;
    }
    std::vector<size_t> marks;
    SaveReader reader(result);
    json::sax_parse(MarkOverflowingNumbers(text, marks), &reader);
    if (reader.parseError) {
        // The position in the file as it is, before the marks.
        size_t at = *reader.parseError, shift = 0;
        for (size_t m : marks)
            if (m < at) shift += std::min(MARK_EXTRA, at - m);
        result.problem = "is not JSON (parse error at byte " + std::to_string(at - shift) + ")";
    } else if (reader.topKind != "object") {
        result.problem = "holds a JSON " + reader.topKind + ", not an object of keys to ints";
    }
    if (!result.problem.empty()) {
        result.values.clear();
        result.badKeys.clear();
    }
    return result;
}

} // namespace engine
