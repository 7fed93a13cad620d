#include "engine/core/Errors.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

std::string DescribeCall(const Component& c, const char* phase) {
    return std::string(c.TypeName()) + "." + phase + " on '" + c.Name() + "'";
}

void Guard(const Component* c, const char* phase, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error((c ? DescribeCall(*c, phase) : std::string(phase)) + " failed: " + e.what());
    } catch (...) {
        Log::Error((c ? DescribeCall(*c, phase) : std::string(phase)) + " failed with an unknown error");
    }
}

} // namespace engine
