/*
 * Reads JSON values into C++ fields through the visitor interface and reports what does not fit.
 * ApplyFields visits the target twice: first to learn its field names and report unknown keys,
 * then to hand each written value to a ValueReader, which picks its conversion by the field's
 * type. A struct value starts a nested FieldReader, so the two recurse together. Problems go to
 * the ContentSite with a JSON pointer, and reading continues after one, so a single pass can
 * report several. Fields that the JSON leaves out are not touched.
 */
#include "engine/content/FieldReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/content/JsonPointer.h"
#include "engine/core/DataFile.h"
#include "engine/core/MathX.h"
#include "engine/core/NearestName.h"

namespace engine {
using json = nlohmann::json;

namespace {

// A value as a designer would recognise it in a message.
std::string Shown(const json& v) {
    switch (v.type()) {
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::null: return "null";
    default: {
        std::string text = v.dump();
        // Keeps 37 characters and adds three dots, so a shortened value is 40 long, the same as
        // the longest one shown whole.
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return text;
    }
    }
}

// Collects the names a VisitFields reports, without touching any value.
// Collects the names a VisitFields reports, without touching any value; a field's former name
// is known too (files written before it was renamed still load), but not offered in messages.
class NameRecorder final : public EachFieldVisitor<NameRecorder> {
public:
    std::vector<std::string> names;
    std::vector<std::string> former;
    bool Has(const std::string& name) const {
        return std::find(names.begin(), names.end(), name) != names.end() ||
               std::find(former.begin(), former.end(), name) != former.end();
    }

    template <class T>
    void Field(const char* n, T&) {
        names.emplace_back(n);
        if (Info().former) former.emplace_back(Info().former);
    }
};

std::string NameList(std::span<const EnumName> names) {
    std::string out;
    for (const EnumName& n : names) out += (out.empty() ? "" : ", ") + std::string(n.name);
    return out;
}

// The value of one hex digit in either case ('f' and 'F' give 15), or -1 for another character,
// which Colour takes as a malformed colour.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the one JSON value it was made with into whatever it is visited with.
class ValueReader final : public FieldVisitor {
public:
    ValueReader(ContentSite& site, const json& value, std::string pointer)
        : _site(site), _value(value), _pointer(std::move(pointer)) {}
    bool ok = true;

    void Visit(const char*, bool& out) override {
        if (!_value.is_boolean()) return Expected("true or false");
        out = _value.get<bool>();
    }
    void Visit(const char*, int& out) override {
        const std::span<const EnumName> names = Info().names;
        // An int whose field declares names is an enum and follows other rules: strings are
        // accepted, and a number must belong to one of the names.
        if (!names.empty()) return Named(names, out);
        if (!_value.is_number()) return Expected("an integer");
        // 3.0 is an integer as far as a designer is concerned; 2.5 is not.
        double d = _value.is_number_unsigned()  ? static_cast<double>(_value.get<uint64_t>())
                   : _value.is_number_integer() ? static_cast<double>(_value.get<int64_t>())
                                                : _value.get<double>();
        if (_value.is_number_float() && std::floor(d) != d) return Expected("an integer");
        // The range is checked before the cast, since converting a double that does not fit an int
        // is undefined. A double holds each 32-bit int exactly, so 2147483647 passes and
        // 2147483648 is refused.
        if (d < static_cast<double>(INT_MIN) || d > static_cast<double>(INT_MAX))
            return Fail(Shown(_value) + " is out of range for an integer");
        out = static_cast<int>(d);
    }
    void Visit(const char*, float& out) override {
        // Number stores its result before it tests for infinity, so a local takes it and the field
        // keeps its old value on failure.
        float f;
        if (Number(_value, f)) out = f;
    }
    void Visit(const char*, std::string& out) override {
        if (!_value.is_string()) return Expected("a string");
        out = _value.get<std::string>();
    }
    void Visit(const char*, glm::vec2& out) override { Floats(&out.x, 2, false); }
    // Three and four floats may be colours and accept the hex form; vec2 and the quaternion's
    // angles pass false and take arrays alone.
    void Visit(const char*, glm::vec3& out) override { Floats(&out.x, 3, true); }
    void Visit(const char*, glm::vec4& out) override { Floats(&out.x, 4, true); }
    void Visit(const char*, glm::quat& out) override {
        glm::vec3 euler;
        if (Floats(&euler.x, 3, false)) out = MathX::Euler(euler);
    }
    void Visit(const char*, HandleBase& handle) override {
        // null is a valid way to write an empty reference, so it is assigned directly and does not
        // go through the site's lookup.
        if (_value.is_null()) return handle.AssignObject(nullptr);
        if (!_value.is_string()) return Expected("a reference (a path, \"#Object/Path\" or null)");
        // The site has already reported why the reference failed; calling Fail here would report
        // it twice.
        if (!_site.ResolveReference(_value.get<std::string>(), handle, _pointer)) ok = false;
    }
    void Visit(const char*, CustomField& field) override {
        std::string error;
        // A custom field may refuse a value without giving a reason; the message then shows the
        // value itself.
        if (!field.Read(_value, error)) return Fail(error.empty() ? "not a valid value: " + Shown(_value) : error);
        // A custom field that names a data file is also checked against the data folder. An empty
        // path means no file was named and is let through.
        if (auto* file = dynamic_cast<DataFile*>(&field);
            file && !file->path.empty() && !_site.CheckDataFile(file->path, _pointer))
            ok = false;
    }
    void Visit(const char*, ListField& list) override {
        if (!_value.is_array()) return Expected("an array");
        // The list takes the length of the JSON array before its elements are read, so
        // VisitElement has a slot for each index. A bad element clears ok but does not stop the
        // ones after it.
        list.Resize(_value.size());
        for (size_t i = 0; i < _value.size(); ++i) {
            ValueReader element(_site, _value[i], JsonPointer::Append(_pointer, i));
            list.VisitElement(i, element);
            ok = ok && element.ok;
        }
    }
    void Visit(const char*, StructField& s) override {
        if (!_value.is_object()) return Expected("an object");
        FieldReader reader(_site);
        // The struct's own check is queued only when its fields were read without a problem, so it
        // does not judge values that were already reported. It waits for the end of the file, as
        // the values it looks at may depend on parts not read yet.
        if (!reader.ApplyFields([&](FieldVisitor& v) { s.VisitFields(v); }, _value, _pointer)) ok = false;
        else if (const AuthoredCheck* check = s.Checked()) _site.CheckLater(*check, _pointer);
    }

private:
    // An enum's value: its name, or (as files written before names had it) its number.
    void Named(std::span<const EnumName> names, int& out) {
        if (_value.is_string()) {
            const std::string text = _value.get<std::string>();
            // Gathered for the spelling suggestion, which is needed only when the loop finds no
            // exact match. Matching is case-sensitive.
            std::vector<std::string> all;
            for (const EnumName& n : names) {
                if (text == n.name) {
                    out = n.value;
                    return;
                }
                all.emplace_back(n.name);
            }
            return Fail("'" + text + "' is not one of " + NameList(names) + DidYouMean(text, all));
        }
        if (!_value.is_number()) return Expected("one of " + NameList(names));
        // Compared as double, so 1.0 selects the value 1 while 1.5 matches nothing instead of
        // being cut to 1.
        const double number = _value.get<double>();
        for (const EnumName& n : names)
            if (static_cast<double>(n.value) == number) {
                out = n.value;
                return;
            }
        Fail(Shown(_value) + " is not the number of any of " + NameList(names) + "; write the name");
    }

    void Fail(const std::string& reason) {
        ok = false;
        _site.Error(_pointer, reason);
    }
    void Expected(const std::string& what) { Fail("expected " + what + ", got " + Shown(_value)); }

    bool Number(const json& v, float& out, const std::string& pointer) {
        if (!v.is_number()) {
            ok = false;
            _site.Error(pointer, "expected a number, got " + Shown(v));
            return false;
        }
        out = static_cast<float>(v.get<double>());
        // A number can fit a double and still be too large for a float: 1e39 becomes infinity here
        // and is refused.
        if (!std::isfinite(out)) {
            ok = false;
            _site.Error(pointer, Shown(v) + " is out of range for a float");
            return false;
        }
        return true;
    }
    bool Number(const json& v, float& out) { return Number(v, out, _pointer); }

    // An array of n numbers; colours (3 or 4 values) may also be "#rrggbb" or "#rrggbbaa".
    bool Floats(float* out, size_t n, bool colour) {
        if (colour && _value.is_string()) return Colour(out, n);
        if (!_value.is_array() || _value.size() != n) {
            Expected("an array of " + std::to_string(n) + " numbers" + (colour ? " or a \"#rrggbb\" colour" : ""));
            return false;
        }
        // Sized for the largest caller, vec4; n must not exceed 4.
        float tmp[4];
        bool good = true;
        // Number stands before the && so that it runs even after a failure, and an array with two
        // bad entries gets two errors, each with its own index.
        for (size_t i = 0; i < n; ++i) good = Number(_value[i], tmp[i], JsonPointer::Append(_pointer, i)) && good;
        // Copied only when all entries were good, so a vector is not left half changed.
        if (good) std::copy(tmp, tmp + n, out);
        return good;
    }
    bool Colour(float* out, size_t n) {
        const std::string s = _value.get<std::string>();
        // Seven characters are '#' and three pairs of digits; nine add a pair for alpha, which is
        // allowed only where there are four floats to fill.
        bool shape = !s.empty() && s[0] == '#' && (s.size() == 7 || (n == 4 && s.size() == 9));
        // Alpha starts at 1, so a six-digit colour read into a vec4 is opaque: "#ff8000" gives 1,
        // 0.502, 0, 1.
        float tmp[4] = {0, 0, 0, 1};
        // Steps through the pairs, with i = 1, 3, 5, 7 filling tmp 0 to 3. The lengths allowed
        // above are odd, so s[i + 1] stays inside the string. A bad digit clears shape and ends
        // the loop.
        for (size_t i = 1; shape && i < s.size(); i += 2) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) shape = false;
            else tmp[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!shape) {
            Fail("expected a colour \"#rrggbb\"" + std::string(n == 4 ? " or \"#rrggbbaa\"" : "") + ", got " +
                 Shown(_value));
            return false;
        }
        std::copy(tmp, tmp + n, out);
        return true;
    }

    ContentSite& _site;
    const json& _value;
    std::string _pointer;
};

// Hands each named field that the JSON mentions to a ValueReader for its value.
class FieldsApplier final : public EachFieldVisitor<FieldsApplier> {
public:
    FieldsApplier(ContentSite& site, const json& fields, const std::string& pointer, const std::string& owner)
        : _site(site), _fields(fields), _pointer(pointer), _owner(owner) {}
    bool ok = true;

    template <class T>
    void Field(const char* name, T& value) {
        const FieldInfo& info = Info();
        auto it = _fields.find(name);
        std::string written = name;
        // The old name is accepted when it stands alone. With both written there is no telling
        // which value is meant, so neither is read.
        if (info.former && _fields.contains(info.former)) {
            if (it != _fields.end()) {
                ok = false;
                _site.Error(JsonPointer::Append(_pointer, info.former),
                            std::string("'") + info.former + "' is the old name of '" + name +
                                "', which is written too; keep only '" + name + "'");
                return;
            }
            it = _fields.find(info.former);
            // Errors then point at the key that is really in the file, not at the current name.
            written = info.former;
        }
        if (it == _fields.end()) return;
        const std::string pointer = JsonPointer::Append(_pointer, written);
        ValueReader reader(_site, *it, pointer);
        // The name is empty because the reader already holds its value; info brings along the enum
        // names that the int visit looks up.
        reader("", value, info);
        ok = ok && reader.ok;
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
            // Both bounds are allowed values. The test needs reader.ok so that a value already
            // reported does not get a second error. It runs after the value was stored, so an
            // out-of-range number stays in the field and the caller has to heed the false result.
            if (reader.ok && info.ranged && (value < info.min || value > info.max)) {
                ok = false;
                _site.Error(pointer, Shown(*it) + " is outside " + Number(info.min) + ".." + Number(info.max) +
                                         (*info.unit ? std::string(" ") + info.unit : std::string()) +
                                         ", the range of " + (_owner.empty() ? std::string() : _owner + ".") + name);
            }
        }
    }

private:
    static std::string Number(double d) {
        // Whole bounds lose their decimal part in messages: 10.0 is printed as 10, while 0.5 stays
        // as it is.
        std::string s = json(d).dump();
        return s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0 ? s.substr(0, s.size() - 2) : s;
    }

    ContentSite& _site;
    const json& _fields;
    // Held by reference, like the owner below, so both strings must outlive the applier;
    // ApplyFields keeps it as a local for that one visit.
    const std::string& _pointer;
    const std::string& _owner;
};

} // namespace

bool FieldReader::ApplyFields(const Visit& visit, const json& fields, const std::string& pointer,
                              const std::string& owner) {
    if (!fields.is_object()) {
        _site.Error(pointer, "expected an object of field values, got " + Shown(fields));
        return false;
    }
    NameRecorder names;
    // This pass only records names. The visit is called again below, so it must offer the same
    // fields both times.
    visit(names);
    bool ok = true;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (names.Has(it.key())) continue;
        // An unknown key makes the result false but does not prevent the known fields from being
        // applied.
        ok = false;
        std::string known;
        for (const auto& n : names.names) known += (known.empty() ? "" : ", ") + n;
        _site.Error(JsonPointer::Append(pointer, it.key()),
                    "unknown field '" + it.key() + "'" + (owner.empty() ? "" : " in " + owner) +
                        DidYouMean(it.key(), names.names) +
                        (known.empty() ? "; it has no fields" : "; its fields are " + known));
    }
    FieldsApplier applier(_site, fields, pointer, owner);
    visit(applier);
    return ok && applier.ok;
}

bool FieldReader::ReadOne(const Visit& visitOne, const json& value, const std::string& pointer) {
    // Reads a value that stands by itself, without a name to look up. Declared ranges are not
    // tested on this path, because that test belongs to FieldsApplier; ranges inside a struct
    // value still are.
    ValueReader reader(_site, value, pointer);
    visitOne(reader);
    return reader.ok;
}

} // namespace engine
