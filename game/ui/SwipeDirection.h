#pragma once
// The four directions a swipe is reported in.
#include <span>

#include "engine/core/FieldInfo.h"

namespace hoophop {

enum class SwipeDirection { Up = 0, Down = 1, Right = 2, Left = 3 };
inline std::span<const engine::EnumName> FieldEnumNames(SwipeDirection) {
    static constexpr engine::EnumName names[] = {{0, "Up"}, {1, "Down"}, {2, "Right"}, {3, "Left"}};
    return names;
}

const char* SwipeDirectionName(SwipeDirection direction);

} // namespace hoophop
