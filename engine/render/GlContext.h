#pragma once
// Whether a GL context is current on this thread. GL objects check it before deleting themselves,
// so one that outlives its window leaks instead of calling into a dead driver.
namespace engine::GlContext {

bool IsCurrent();

} // namespace engine::GlContext
