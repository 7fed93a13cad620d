#pragma once
// The image of an on/off switch showing the state it stands for: the "on" sprite or the "off"
// one. The settings popup and the fold-out panel show their switches through it every frame
// they are up, so a change made through one is on the other whenever it is seen.
#include "engine/core/DataFile.h"
#include "engine/ui/Image.h"

namespace hoophop {

inline void ShowSwitch(engine::Image* icon, bool on, const engine::DataFile& onSprite,
                       const engine::DataFile& offSprite) {
    if (!icon) return;
    const engine::DataFile& want = on ? onSprite : offSprite;
    if (icon->sprite.path != want.path) icon->sprite = want;
}

} // namespace hoophop
