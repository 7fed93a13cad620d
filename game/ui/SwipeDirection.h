#pragma once
// The four directions a swipe is reported in.
namespace hoophop {

enum class SwipeDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

const char* SwipeDirectionName(SwipeDirection direction);

} // namespace hoophop
