/*
 * Reads process ids from text and probes them with signal 0, which delivers nothing.
 */
#include "engine/platform/ProcessTag.h"

#include <signal.h>

#include <cerrno>

namespace engine {

std::optional<pid_t> ProcessTag::Parse(const std::string& digits) {
    // Nine digits, at most 999999999, cannot overflow stol.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<pid_t>(std::stol(digits));
}

bool ProcessTag::Gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

} // namespace engine
