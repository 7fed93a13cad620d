#pragma once
// Interface helpers for game code.
namespace hoophop {

class UIHelper {
public:
    // False without an interface event system; otherwise whether the mouse pointer (-1), or
    // else the first touch (0), is over an interface element.
    static bool IsOverUI();
};

} // namespace hoophop
