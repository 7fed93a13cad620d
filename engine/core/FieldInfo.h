#pragma once
// What a field declares where it is visited, besides its name and its value: the range a number
// must keep to and the unit it is written in, the names an enum's values are written by, and the
// name the field had before (files written with it still load). The content loader checks the
// range and reads the names, the field reference prints all of it, and the upgrade rewrites a
// file with the names and the current field names: all from this one declaration.
//
//   v("_shootSpeed", _shootSpeed, {0, MAX_SPEED});            // 0..1000 units/s
//   v("property", property, FieldInfo::Formerly("kind"));
//   v("mesh", mesh, FieldInfo::Named(EnumNames<PrimitiveMesh>()));
//
// An enum field whose type has names (a FieldEnumNames function beside the enum) gets them
// without saying so.
#include <cstddef>
#include <span>

namespace engine {

// One value of an enum and the name content writes it by.
struct EnumName {
    int value;
    const char* name;
};

// One end of a range, with the unit of the quantity it bounds.
struct Bound {
    double value;
    const char* unit = nullptr;
    constexpr Bound(double v, const char* u = nullptr) : value(v), unit(u) {}
    constexpr Bound operator-() const { return {-value, unit}; }
};

struct FieldInfo {
    bool ranged = false;
    double min = 0.0;
    double max = 0.0;
    const char* unit = ""; // "s", "units", ...; empty when the number has none
    std::span<const EnumName> names;
    const char* former = nullptr; // the field's old name, still read

    constexpr FieldInfo() = default;
    // A number's range, in the unit of its bounds (either one may carry it).
    constexpr FieldInfo(Bound lo, Bound hi)
        : ranged(true), min(lo.value), max(hi.value), unit(hi.unit ? hi.unit : lo.unit ? lo.unit : "") {}

    static constexpr FieldInfo Unit(const char* unit) {
        FieldInfo info;
        info.unit = unit;
        return info;
    }
    static constexpr FieldInfo Named(std::span<const EnumName> names) {
        FieldInfo info;
        info.names = names;
        return info;
    }
    static constexpr FieldInfo Formerly(const char* name) { return FieldInfo().AlsoFormerly(name); }
    constexpr FieldInfo AlsoFormerly(const char* name) const {
        FieldInfo info = *this;
        info.former = name;
        return info;
    }

    // The name of an enum value; none when the field has no names or none is that value.
    constexpr const char* NameOf(int value) const {
        for (const EnumName& n : names)
            if (n.value == value) return n.name;
        return nullptr;
    }
};

// The wide bounds most tuning numbers keep within: they keep out values no level could want,
// and keep every wait in milliseconds, every count and every speed far from the limits of the
// arithmetic it goes into.
// Waits and durations, in seconds: an hour at most, so a wait in milliseconds stays an int.
inline constexpr Bound MAX_SECONDS{3600, "s"};
// Distances and positions, in world units.
inline constexpr Bound MAX_DISTANCE{10000, "units"};
// Speeds, in world units a second.
inline constexpr Bound MAX_SPEED{1000, "units/s"};
// Accelerations, in world units a second per second.
inline constexpr Bound MAX_ACCELERATION{1000, "units/s^2"};
// Counts of things a level makes or needs.
inline constexpr Bound MAX_COUNT{10000, "count"};
// Angles, in degrees.
inline constexpr Bound HALF_TURN{180, "degrees"};

} // namespace engine
