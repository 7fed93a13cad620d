#pragma once
// The named screen sizes screenshots are taken at: the window shapes the interface is laid out
// and checked for, and common phone shapes. Editor tooling: nothing in the game reads it; the
// screenshot set (hoophop --screenshot-set DIR) renders every screen at every entry.
//
// Authored fields:
//   resolutions   the entries, each a name (used in file names), a width and a height in pixels
//   currentIndex  the entry the editor's screenshot tool has selected
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace hoophop {

struct ScreenshotResolution {
    std::string name;
    int width = 0;
    int height = 0;
    void VisitFields(engine::FieldVisitor& v) {
        v("name", name);
        // As --size takes a screen.
        v("width", width, {64, engine::Bound{8192, "pixels"}});
        v("height", height, {64, engine::Bound{8192, "pixels"}});
    }
};

class ScreenshotResolutions : public engine::Asset {
    HH_ASSET(ScreenshotResolutions)
public:
    std::vector<ScreenshotResolution> resolutions;
    int currentIndex = 0;

    void VisitFields(engine::FieldVisitor& v) override {
        v("resolutions", resolutions);
        v("currentIndex", currentIndex, {0, engine::MAX_COUNT});
    }
};

} // namespace hoophop
