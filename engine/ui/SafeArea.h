#pragma once
// Keeps a piece of interface clear of the parts of the screen a device covers (a camera notch,
// rounded corners, a system bar): the object's rectangle is laid out in its parent's rectangle
// cut down to the screen's safe area, as the window reports it (InputState::SafeInsets). Put it
// on the corner widgets and panels; full-screen backdrops go without, so they still cover the
// whole screen. Without a report (desktop windows) the safe area is the whole screen.
//
// No authored fields.
#include "engine/core/Component.h"

namespace engine {

class SafeArea : public Component {
    HH_COMPONENT(SafeArea)
public:
    void VisitFields(FieldVisitor&) override {}
};

} // namespace engine
