/*
 * Brings the text of one content file to its current form and notes what was changed. Upgrade
 * locates and validates the file, parses it into order-keeping JSON, then walks its asset fields,
 * components, overrides and children. For a block of fields it creates a new instance of the kind,
 * whose VisitFields supplies the declarations that say which keys and numbers to rewrite. The
 * walkers share one list of notes, and that list decides at the end whether the text is written
 * out again.
 */
#include "engine/content/ContentUpgrade.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentValidator.h"
#include "engine/content/JsonPointer.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
using ojson = nlohmann::ordered_json;

namespace {

// The same object with one key renamed where it stands, so the file keeps its order.
void RenameKey(ojson& object, const std::string& from, const std::string& to) {
    // The object is rebuilt because ordered_json keeps keys in insertion order; erasing one and
    // adding another would move the renamed key to the end. The caller makes sure that the new
    // name is not present yet, or two values would land on one key.
    ojson renamed = ojson::object();
    for (auto it = object.begin(); it != object.end(); ++it) renamed[it.key() == from ? to : it.key()] = *it;
    object = std::move(renamed);
}

// Rewrites one written value, as the field it is written for declares.
class ValueUpgrader final : public HandleVisitor {
public:
    ValueUpgrader(ojson& value, std::string pointer, UpgradeNotes& notes)
        : _value(value), _pointer(std::move(pointer)), _notes(notes) {}

    void Visit(const char*, int&) override {
        const FieldInfo& info = Info();
        if (info.names.empty() || !_value.is_number()) return;
        // Compared as double so that a written 2 and 2.0 both match the enum value 2, as they do
        // when the file is loaded.
        const double number = _value.get<double>();
        for (const EnumName& n : info.names)
            if (static_cast<double>(n.value) == number) {
                // The note is made before the assignment, while dump still gives the old number.
                _notes.push_back(_pointer + ": " + _value.dump() + " as \"" + n.name + "\"");
                _value = n.name;
                return;
            }
        // A number that is no value's is the loader's to refuse; an upgrade leaves it.
    }
    void Visit(const char*, HandleBase&) override {}
    void Visit(const char*, ListField& list) override {
        if (!_value.is_array()) return;
        list.Resize(_value.size()); // a fresh instance's: only its declarations are read
        for (size_t i = 0; i < _value.size(); ++i) {
            ValueUpgrader element(_value[i], JsonPointer::Append(_pointer, i), _notes);
            list.VisitElement(i, element);
        }
    }
    void Visit(const char*, StructField& s) override;
    using HandleVisitor::Visit;

private:
    // Refers into the parsed document, so assigning to it edits the file's JSON in place.
    ojson& _value;
    std::string _pointer;
    UpgradeNotes& _notes;
};

// Rewrites an object of named values: each field found under its former name is renamed, and
// its value rewritten as the field declares.
class FieldsUpgrader final : public EachFieldVisitor<FieldsUpgrader> {
public:
    FieldsUpgrader(ojson& fields, std::string pointer, UpgradeNotes& notes)
        : _fields(fields), _pointer(std::move(pointer)), _notes(notes) {}

    template <class T>
    void Field(const char* name, T& value) {
        if (!_fields.is_object()) return;
        const FieldInfo& info = Info();
        // Both names written is an error the loader reports; only a lone former name is renamed.
        if (info.former && _fields.contains(info.former) && !_fields.contains(name)) {
            _notes.push_back(JsonPointer::Append(_pointer, info.former) + ": renamed " + name);
            RenameKey(_fields, info.former, name);
        }
        // Looked up after the rename, which replaces the object's contents and would leave an
        // earlier iterator dangling. A field the file does not mention is skipped, so defaults are
        // not written into it.
        auto it = _fields.find(name);
        if (it == _fields.end()) return;
        ValueUpgrader upgrader(*it, JsonPointer::Append(_pointer, name), _notes);
        upgrader("", value, info);
    }

private:
    ojson& _fields;
    std::string _pointer;
    UpgradeNotes& _notes;
};

void ValueUpgrader::Visit(const char*, StructField& s) {
    if (!_value.is_object()) return;
    // The struct's own rewrite comes first because it may change which keys the object has; the
    // field pass then works on the result.
    s.UpgradeFields(_value, _pointer, _notes);
    FieldsUpgrader fields(_value, _pointer, _notes);
    s.VisitFields(fields);
}

// Walks the parsed document to find the blocks of fields, building on the way the JSON pointers
// that the notes show.
class FileUpgrader {
public:
    FileUpgrader(const TypeRegistry& registry, UpgradeNotes& notes) : _registry(registry), _notes(notes) {}

    void Object(ojson& object, const std::string& pointer) {
        if (!object.is_object()) return;
        if (auto it = object.find("components"); it != object.end() && it->is_array())
            for (size_t i = 0; i < it->size(); ++i) {
                ojson& c = (*it)[i];
                const std::string at = JsonPointer::Append(JsonPointer::Append(pointer, "components"), i);
                if (c.is_object() && c.contains("kind") && c["kind"].is_string())
                    Component(c["kind"].get<std::string>(), c, at);
            }
        if (auto it = object.find("overrides"); it != object.end() && it->is_array())
            for (size_t i = 0; i < it->size(); ++i) {
                ojson& o = (*it)[i];
                const std::string at = JsonPointer::Append(JsonPointer::Append(pointer, "overrides"), i);
                if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) continue;
                const std::string path = o["path"].get<std::string>();
                // The kind is what follows the last colon: Arm/Hand:Sprite gives Sprite. An
                // override whose path has no colon stays as written.
                const size_t colon = path.rfind(':');
                if (colon != std::string::npos) Component(path.substr(colon + 1), o, at);
            }
        // Children have the same shape as their parent, so the walk recurses; the second child of
        // a template gets the pointer /template/children/1.
        if (auto it = object.find("children"); it != object.end() && it->is_array())
            for (size_t i = 0; i < it->size(); ++i)
                Object((*it)[i], JsonPointer::Append(JsonPointer::Append(pointer, "children"), i));
    }

    void Asset(const std::string& kind, ojson& doc, const engine::Asset* loaded) {
        auto fields = doc.find("fields");
        if (fields == doc.end()) return;
        if (auto fresh = _registry.CreateAsset(kind)) {
            FieldsUpgrader upgrader(*fields, "/fields", _notes);
            fresh->VisitFields(upgrader);
        }
        // Runs after the field pass, so this rewrite sees current field names. It is asked of the
        // loaded asset because the fresh one was not read from the file.
        if (loaded) loaded->UpgradeFields(*fields, _notes);
    }

private:
    // A component's fields (or an override's), by its kind; an unknown kind is left as it is.
    void Component(const std::string& kind, ojson& holder, const std::string& pointer) {
        auto fields = holder.find("fields");
        if (fields == holder.end()) return;
        auto fresh = _registry.CreateComponent(kind);
        if (!fresh) return;
        FieldsUpgrader upgrader(*fields, JsonPointer::Append(pointer, "fields"), _notes);
        fresh->VisitFields(upgrader);
    }

    const TypeRegistry& _registry;
    UpgradeNotes& _notes;
};

} // namespace

ContentUpgrade::Result ContentUpgrade::Upgrade(const std::string& ref) {
    Result result;
    std::filesystem::path file;
    std::string reason;
    switch (_db.Root().Locate(ref, file, reason)) {
    case ContentRoot::Status::Refused: result.errors.push_back({_db.Root().Display(ref), "", reason}); return result;
    case ContentRoot::Status::Missing:
        result.errors.push_back({_db.Root().Display(ref), "", "no content file '" + ref + "'"});
        return result;
    case ContentRoot::Status::Found: break;
    }
    // Only what loads cleanly is rewritten: otherwise what a value means is not known.
    result.errors = ContentValidator(_db).ValidateFile(ref);
    if (!result.errors.empty()) return result;
    if (std::string why = BoundedFile::Read(file, AssetDatabase::MAX_FILE_BYTES, "a content file", result.text);
        !why.empty()) {
        result.errors.push_back({_db.Root().Display(ref), "", why});
        return result;
    }
    // The last argument turns exceptions off: text that does not parse gives a discarded value,
    // which the next line tests for.
    ojson doc = ojson::parse(result.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return result; // validated above; nothing to do

    FileUpgrader upgrader(_registry, result.changes);
    if (auto asset = doc.find("asset"); asset != doc.end() && asset->is_string())
        upgrader.Asset(asset->get<std::string>(), doc, _db.FindAsset(ref));
    if (auto tpl = doc.find("template"); tpl != doc.end()) upgrader.Object(*tpl, "/template");
    if (auto scene = doc.find("scene"); scene != doc.end() && scene->is_array())
        for (size_t i = 0; i < scene->size(); ++i) upgrader.Object((*scene)[i], JsonPointer::Append("/scene", i));
    // Without changes the text stays as it was read, so a file that merely has other spacing is
    // not reformatted.
    if (result.Changed()) result.text = doc.dump(1) + "\n";
    return result;
}

} // namespace engine
