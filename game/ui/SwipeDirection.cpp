/*
 * Gives each direction a fixed text name; a value outside the enum yields "?" instead of a null
 * pointer.
 */
#include "game/ui/SwipeDirection.h"

namespace hoophop {

const char* SwipeDirectionName(SwipeDirection direction) {
    switch (direction) {
    case SwipeDirection::Up: return "Up";
    case SwipeDirection::Down: return "Down";
    case SwipeDirection::Right: return "Right";
    case SwipeDirection::Left: return "Left";
    }
    return "?";
}

} // namespace hoophop
