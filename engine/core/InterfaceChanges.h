#pragma once
// Stamps that tell the interface layout whether what it laid out is still current, so a frame
// in which nothing changed costs it nothing. One counter grows with every change the layout
// reads: values of rectangles and canvas groups (each remembers the stamp of its last change)
// and the hierarchy (activation, parents, components added, enabled, disabled or removed,
// objects made or destroyed), which has a stamp of its own because it changes what is laid out
// at all, not just where.
#include <cstdint>

namespace engine {

class InterfaceChanges {
public:
    // The stamp of the latest change of any kind.
    static uint64_t Latest() { return s_latest; }
    // The stamp of the latest change to the hierarchy.
    static uint64_t HierarchyChangedAt() { return s_hierarchy; }

    // A value the layout reads has changed; returns the stamp the changed item keeps.
    static uint64_t ValueChanged() { return ++s_latest; }
    // The hierarchy has changed.
    static void HierarchyChanged() { s_hierarchy = ++s_latest; }

private:
    // process-wide: a stamp that only grows; its readers compare it with one they kept
    static inline uint64_t s_latest = 0;
    static inline uint64_t s_hierarchy = 0;
};

} // namespace engine
