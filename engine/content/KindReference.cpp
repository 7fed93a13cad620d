/*
 * Turns registered component and asset kinds into readable text by creating a fresh instance of a
 * kind and walking its fields with a visitor. Describe picks and orders the names, DescribeKind
 * makes the instance, and Describer appends lines to the string DescribeKind returns. A list's
 * element is visited into a string of its own first, because the outer line needs the element's
 * type before it can be written. The printed defaults are simply what a new instance holds, so
 * changing an initialiser in a class changes the text here.
 */
#include "engine/content/KindReference.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/FloatText.h"
#include "engine/core/Handle.h"
#include "engine/core/MathX.h"
#include "engine/core/NearestName.h"

namespace engine {

namespace {

std::string Number(float v) { return std::isfinite(v) ? FloatText::Shortest(v) : "not finite"; }
template <int N>
std::string Vector(const glm::vec<N, float>& v) {
    std::string out = "[";
    for (int i = 0; i < N; ++i) out += (i ? ", " : "") + Number(v[i]);
    return out + "]";
}

// Writes one line a field: "  name  type  = default  (range min..max unit)".
class Describer final : public FieldVisitor {
public:
    // Keeps out by reference and appends to it, so that string must outlive the visitor.
    Describer(const TypeRegistry& registry, std::string kind, std::string indent, std::string& out)
        : _registry(registry), _kind(std::move(kind)), _indent(std::move(indent)), _out(out) {}

    void Visit(const char* n, bool& v) override { Line(n, "bool", v ? "true" : "false"); }
    void Visit(const char* n, int& v) override {
        const FieldInfo& info = Info();
        if (info.names.empty()) return Line(n, "int", std::to_string(v));
        std::string names;
        for (const EnumName& e : info.names) names += (names.empty() ? "" : " | ") + std::string(e.name);
        // A default that matches no declared name is printed as its number, so the line still
        // shows a value.
        const char* shown = info.NameOf(v);
        Line(n, "one of " + names + " (or its number)", shown ? shown : std::to_string(v));
    }
    void Visit(const char* n, float& v) override { Line(n, "float", Number(v)); }
    // Dumping through JSON adds quotes and escapes. An empty default therefore shows as "" where a
    // bare empty string would make Line leave out the "=" part.
    void Visit(const char* n, std::string& v) override { Line(n, "string", nlohmann::json(v).dump()); }
    void Visit(const char* n, glm::vec2& v) override { Line(n, "vec2 [x, y]", Vector(v)); }
    void Visit(const char* n, glm::vec3& v) override { Line(n, "vec3 [x, y, z] or \"#rrggbb\"", Vector(v)); }
    void Visit(const char* n, glm::vec4& v) override { Line(n, "vec4 [x, y, z, w] or \"#rrggbbaa\"", Vector(v)); }
    void Visit(const char* n, glm::quat& v) override {
        Line(n, "rotation, Euler degrees [x, y, z]", Vector(MathX::EulerAngles(v)));
    }
    void Visit(const char* n, HandleBase& h) override {
        Line(n, "reference to " + _registry.NameOf(h.TargetType()), "null");
    }
    void Visit(const char* n, CustomField& c) override {
        nlohmann::json j;
        c.Write(j);
        Line(n, "custom", j.dump());
    }
    void Visit(const char* n, ListField& list) override {
        // The element's kind, from a fresh element of a list nobody else sees.
        std::string element;
        if (list.Size() == 0) list.Resize(1);
        Describer inner(_registry, _kind, _indent, element);
        // As an element, the inner visitor prints no line and only records its type. For a list of
        // floats the element string stays empty and the outer line reads "list of float".
        inner._asElement = true;
        list.VisitElement(0, inner);
        Line(n, "list of " + inner._lastType, "[]");
        if (inner._nested) _out += element;
    }
    void Visit(const char* n, StructField& s) override {
        Line(n, "object of these fields:", "");
        std::string nested;
        Describer inner(_registry, _kind, _indent + "  ", nested);
        s.VisitFields(inner);
        _out += nested;
        // Tells an enclosing list to append the field lines gathered here; the plural wording
        // completes its "list of objects of these fields:".
        _nested = true;
        _lastType = "objects of these fields:";
    }

private:
    void Line(const char* name, const std::string& type, const std::string& value) {
        // Must come before the element check, since the enclosing list reads the type after a
        // visit that printed nothing.
        _lastType = type;
        if (_asElement) return;
        std::string line = _indent + name + "  " + type;
        if (!value.empty()) line += "  = " + value;
        const FieldInfo& info = Info();
        // A range of 0.5 to 2.5 with unit "s" ends the line in "(0.5..2.5 s)"; a unit without a
        // range ends it in "(s)".
        if (info.ranged) {
            line += "  (" + Number(static_cast<float>(info.min)) + ".." + Number(static_cast<float>(info.max));
            if (*info.unit) line += std::string(" ") + info.unit;
            line += ")";
        } else if (*info.unit) {
            line += std::string("  (") + info.unit + ")";
        }
        if (info.former) line += std::string("  (formerly \"") + info.former + "\")";
        _out += line + "\n";
    }

    const TypeRegistry& _registry;
    std::string _kind, _indent;
    std::string& _out;
    bool _asElement = false;
    bool _nested = false;
    std::string _lastType;
};

} // namespace

// Gives an empty string for a name that is neither kind. A null from the component factory lookup
// is what sends it on to the assets.
std::string KindReference::DescribeKind(const std::string& kind) const {
    std::string out;
    if (auto component = _registry.CreateComponent(kind)) {
        out = kind + " (component)\n";
        Describer d(_registry, kind, "  ", out);
        component->VisitFields(d);
    } else if (auto asset = _registry.CreateAsset(kind)) {
        out = kind + " (asset)\n";
        Describer d(_registry, kind, "  ", out);
        asset->VisitFields(d);
    }
    return out;
}

std::string KindReference::Describe(const std::vector<std::string>& only, std::vector<std::string>& unknown) const {
    std::vector<std::string> all = _registry.ComponentKinds();
    for (const auto& a : _registry.AssetKinds()) all.push_back(a);
    // Both lists arrive sorted, but joined end to end they are not, so components and assets are
    // sorted together. The same list supplies the candidates for the nearest-name hint.
    std::sort(all.begin(), all.end());
    // Empty names are dropped, so a request holding only "" counts as no request and describes
    // every kind.
    std::vector<std::string> wanted;
    for (const auto& k : only)
        if (!k.empty()) wanted.push_back(k);
    std::string out;
    if (wanted.empty())
        out =
            "Every kind content may name. A field left out keeps the value after '='. A reference is a path "
            "inside the data folder (\"templates/hoop\", \"templates/ball:Ball\") or \"#Object/Path\" in the same "
            "file; null for none. Ranges are checked when content loads.\n";
    // Named kinds keep the caller's order, and a name given twice is described twice. Unknown
    // names are added to the caller's list, which is not cleared first.
    for (const auto& kind : wanted.empty() ? all : wanted) {
        if (!_registry.HasComponent(kind) && !_registry.HasAsset(kind)) {
            unknown.push_back("'" + kind + "' is no kind" + DidYouMean(kind, all));
            continue;
        }
        // The introduction and each entry end in a newline, so one more leaves a blank line
        // between them; the first entry of a named request gets none.
        out += (out.empty() ? "" : "\n") + DescribeKind(kind);
    }
    return out;
}

} // namespace engine
