/*
 * Keeps named operations and calls them with loosely typed authored arguments. The adders wrap
 * each typed function in an entry holding either a one-argument call or a many-argument one.
 * CallAuthored first asks Refusal whether the arguments fit, then passes a single argument
 * straight on, or builds the full list, objects included, in room kept by the thread. Conversion
 * happens in ArgAs, and Fits must accept nothing that ArgAs would reject.
 */
#include "engine/core/Operations.h"

#include <cmath>
#include <deque>

#include "engine/core/Errors.h"

namespace engine {
namespace {
// Tries the exact kind first, then the conversions between int and float, then the empty argument;
// what is left throws with the given name in the message.
template <class T>
T ArgAs(const OperationArg& arg, const std::string& name) {
    if (auto* v = std::get_if<T>(&arg)) return *v;
    if constexpr (std::is_same_v<T, float>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    }
    // A float of 3.0 is read as 3, while 2.5 falls through to the failure below.
    if constexpr (std::is_same_v<T, int>) {
        // Authored numbers arrive as floats; a whole one serves an int parameter.
        if (auto* f = std::get_if<float>(&arg))
            if (std::isfinite(*f) && std::floor(*f) == *f && std::fabs(*f) <= 2147483647.0f)
                return static_cast<int>(*f);
    }
    // An argument left out reads as 0, 0.0, false or an empty string.
    if (std::holds_alternative<std::monostate>(arg)) return T{};
    throw Failure("operation '" + name + "' was given an argument of the wrong kind");
}

// Mirrors the conversions of ArgAs so that a call can be refused before it starts. It is stricter
// in one way: an empty argument fits no kind here, though ArgAs would give it a default.
bool Fits(const OperationArg& arg, OperationTable::ArgKind kind) {
    using K = OperationTable::ArgKind;
    switch (kind) {
    case K::None: return false;
    case K::Int:
        if (std::holds_alternative<int>(arg)) return true;
        if (auto* f = std::get_if<float>(&arg))
            return std::isfinite(*f) && std::floor(*f) == *f && std::fabs(*f) <= 2147483647.0f;
        return false;
    case K::Float: return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
    case K::Bool: return std::holds_alternative<bool>(arg);
    case K::String: return std::holds_alternative<std::string>(arg);
    case K::Object: return std::holds_alternative<SceneObject*>(arg);
    }
    return false;
}

// Text for refusals, such as "name(int, object)"; an operation without arguments shows empty
// brackets.
std::string Signature(const OperationTable::Entry& e) {
    std::string s = e.name + "(";
    auto kinds = e.TakesSeveral() ? e.params : std::vector<OperationTable::ArgKind>{};
    if (!e.TakesSeveral() && e.kind != OperationTable::ArgKind::None) kinds.push_back(e.kind);
    for (size_t i = 0; i < kinds.size(); ++i) s += (i ? ", " : "") + std::string(OperationTable::KindName(kinds[i]));
    return s + ")";
}
// The converted arguments of authored calls go in a list kept for each depth of calls made from
// calls. Made (four depths, room for eight arguments each) when a table with such an operation is
// built, as the scene is, so that the first authored call in play (a throw's sound) builds
// nothing.
struct ArgRoom {
    static constexpr size_t DEPTHS = 4, ARGS = 8;
    // A deque, because adding a list for a deeper call must not move the outer lists, to which
    // running calls hold references.
    std::deque<std::vector<OperationArg>> lists;
    size_t depth = 0;
    ArgRoom() {
        for (size_t i = 0; i < DEPTHS; ++i) lists.emplace_back().reserve(ARGS);
    }
};
// Each thread has its own room and depth, so no lock is needed. A thread that did not build the
// table makes its room at its first such call.
ArgRoom& TheArgRoom() {
    // process-wide: room reused by calls made from calls, emptied before each use
    thread_local ArgRoom room;
    return room;
}
} // namespace

const OperationArg& OperationArgs::At(size_t i) const {
    if (i >= _values.size()) throw IndexOutOfRange(i, _values.size());
    return _values[i];
}
int OperationArgs::Int(size_t i) const { return ArgAs<int>(At(i), "argument " + std::to_string(i)); }
float OperationArgs::Float(size_t i) const { return ArgAs<float>(At(i), "argument " + std::to_string(i)); }
bool OperationArgs::Bool(size_t i) const { return ArgAs<bool>(At(i), "argument " + std::to_string(i)); }
// Unlike the number and bool readers, this and Object accept no empty argument. The reference
// points into this object's values and lasts no longer than they do.
const std::string& OperationArgs::String(size_t i) const {
    if (auto* s = std::get_if<std::string>(&At(i))) return *s;
    throw Failure("argument " + std::to_string(i) + " is not a string");
}
SceneObject* OperationArgs::Object(size_t i) const {
    if (auto* o = std::get_if<SceneObject*>(&At(i))) return *o;
    throw Failure("argument " + std::to_string(i) + " is not a scene object");
}

const char* OperationTable::KindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
    }
    return "?";
}

std::string OperationTable::Entry::Refusal(const std::vector<OperationArg>& args, bool hasObject) const {
    // Walks the plain parameters in place: a call that fits is checked without building anything.
    bool wantsObject = false;
    size_t plainCount = 0;
    // Finds the i-th parameter that is not an object. With params {Object, Int, String},
    // plainAt(1) passes the object without counting it, counts i down to 0 at Int and returns
    // String.
    auto plainAt = [&](size_t i) {
        if (!TakesSeveral()) return kind;
        for (ArgKind k : params)
            if (k != ArgKind::Object && i-- == 0) return k;
        return ArgKind::None;
    };
    if (TakesSeveral()) {
        for (ArgKind k : params) {
            if (k == ArgKind::Object) wantsObject = true;
            else ++plainCount;
        }
    } else if (kind != ArgKind::None) {
        plainCount = 1;
    }
    // Only a surplus object is refused. When an Object parameter has none authored, the operation
    // receives null and must cope with it.
    if (hasObject && !wantsObject) return Signature(*this) + " takes no object";
    // The one-argument form may also leave its argument out (it then gets the kind's default).
    bool optional = !TakesSeveral() && args.empty();
    if (args.size() != plainCount && !optional)
        return Signature(*this) + " takes " + std::to_string(plainCount) + " argument(s), " +
               std::to_string(args.size()) + " given";
    // Both bounds matter: with the one argument left out, args is empty while plainCount is 1.
    for (size_t i = 0; i < args.size() && i < plainCount; ++i)
        if (!Fits(args[i], plainAt(i)))
            return Signature(*this) + ": argument " + std::to_string(i + 1) + " must be " + KindName(plainAt(i));
    return {};
}

void OperationTable::Entry::CallAuthored(const std::vector<OperationArg>& args, SceneObject* object) const {
    std::string refusal = Refusal(args, object != nullptr);
    if (!refusal.empty()) throw Failure(refusal);
    // The empty argument made here is what ArgAs turns into the kind's default.
    if (!TakesSeveral()) return call(args.empty() ? OperationArg{} : args.front());
    ArgRoom& room = TheArgRoom();
    // Only calls nested deeper than the lists made so far add one; it then stays for later calls.
    if (room.depth == room.lists.size()) room.lists.emplace_back();
    std::vector<OperationArg>& values = room.lists[room.depth];
    values.clear();
    size_t next = 0;
    // Rebuilds the declared order: every Object parameter gets the same object, and plain ones
    // take the next authored value. Refusal has matched the counts, so args[next++] stays in
    // range. Numbers are converted so that the operation sees the kind it declared.
    for (ArgKind k : params) {
        if (k == ArgKind::Object) values.emplace_back(object);
        else if (k == ArgKind::Int) values.emplace_back(ArgAs<int>(args[next++], name));
        else if (k == ArgKind::Float) values.emplace_back(ArgAs<float>(args[next++], name));
        else values.push_back(args[next++]);
    }
    // Moving takes the list's storage along without copying the arguments; Level brings it back.
    OperationArgs passed(std::move(values));
    struct Level {
        ArgRoom& room;
        OperationArgs& passed;
        std::vector<OperationArg>& values;
        Level(ArgRoom& r, OperationArgs& p, std::vector<OperationArg>& v) : room(r), passed(p), values(v) {
            // From here on, an authored call made by the operation uses the next list, not this
            // one.
            ++room.depth;
        }
        // Runs also when the operation throws, so depth and storage are restored either way. Level
        // is declared after passed and so is destroyed first, while passed still holds the values.
        ~Level() {
            --room.depth;
            values = std::move(passed).TakeValues();
        }
    } level(room, passed, values); // NOLINT(bugprone-use-after-move): bound here, refilled by ~Level
    callMany(passed);
}

void OperationTable::Add(std::string name, std::function<void()> fn) {
    // With kind None, Refusal turns down any authored argument, so the wrapper can ignore the one
    // it is handed.
    _entries.push_back({std::move(name), ArgKind::None, {}, [fn](const OperationArg&) { fn(); }, {}});
}
void OperationTable::AddInt(std::string name, std::function<void(int)> fn) {
    // The wrapper needs its own copy for failure messages, since name is moved into the entry. The
    // other typed adders do the same.
    std::string n = name;
    _entries.push_back(
        {std::move(name), ArgKind::Int, {}, [fn, n](const OperationArg& a) { fn(ArgAs<int>(a, n)); }, {}});
}
void OperationTable::AddFloat(std::string name, std::function<void(float)> fn) {
    std::string n = name;
    _entries.push_back(
        {std::move(name), ArgKind::Float, {}, [fn, n](const OperationArg& a) { fn(ArgAs<float>(a, n)); }, {}});
}
void OperationTable::AddBool(std::string name, std::function<void(bool)> fn) {
    std::string n = name;
    _entries.push_back(
        {std::move(name), ArgKind::Bool, {}, [fn, n](const OperationArg& a) { fn(ArgAs<bool>(a, n)); }, {}});
}
void OperationTable::AddString(std::string name, std::function<void(std::string)> fn) {
    std::string n = name;
    _entries.push_back(
        {std::move(name), ArgKind::String, {}, [fn, n](const OperationArg& a) { fn(ArgAs<std::string>(a, n)); }, {}});
}
void OperationTable::AddMany(std::string name, std::vector<ArgKind> params,
                             std::function<void(const OperationArgs&)> fn) {
    (void)TheArgRoom(); // the room its authored calls will use, made as the table is
    std::string n = name;
    // fn must not be empty: TakesSeveral tells the two forms apart by whether callMany is set.
    // Using the one-argument call on such an entry throws instead of running it without its
    // arguments.
    _entries.push_back({std::move(name), ArgKind::None, std::move(params),
                        [n](const OperationArg&) { throw Failure("operation '" + n + "' takes several arguments"); },
                        std::move(fn)});
}

// Names are not checked for duplicates when added, and the first one added is found. The pointer
// is into the vector, so adding another operation may invalidate it.
const OperationTable::Entry* OperationTable::Find(const std::string& name) const {
    for (const auto& e : _entries)
        if (e.name == name) return &e;
    return nullptr;
}

} // namespace engine
