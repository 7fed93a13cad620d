#pragma once
// The GL context the renderer draws into. GL objects check IsCurrent() before deleting
// themselves, so one that outlives its window leaks instead of calling into a dead driver.
#include <string>
#include <string_view>

namespace engine::GlContext {

bool IsCurrent();

// The shaders are written for GLSL 3.30 core; in the browser the same source runs as GLSL ES
// 3.00, whose first line differs and which needs default precisions. Swaps the version line.
std::string ForThisContext(std::string_view shaderSource);

} // namespace engine::GlContext
