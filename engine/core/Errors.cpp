/*
 * Turns the exception being handled into one error log line that names the call.
 */
#include "engine/core/Errors.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

std::string DescribeCall(const Component& c, const char* phase) {
    return std::string(c.TypeName()) + "." + phase + " on '" + c.Name() + "'";
}

void LogCaught(const Component* c, const char* phase) {
    const std::string call = c ? DescribeCall(*c, phase) : std::string(phase);
    try {
        // Throws the current exception again to sort it by type; with none being handled, this
        // would end the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        Log::Error(call + " failed: " + e.what());
    } catch (...) {
        Log::Error(call + " failed with an unknown error");
    }
}

} // namespace engine
