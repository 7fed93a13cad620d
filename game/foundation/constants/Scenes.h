#pragma once
namespace hoophop {

// Scene names. The game plays in the one scene it starts with and never loads one by name.
struct Scenes {
    static constexpr const char* MENU = "Menu";
};

} // namespace hoophop
