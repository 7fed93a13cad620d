#include "engine/core/Handle.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string PrettyTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Engine and game namespaces add nothing for a reader of the log.
    for (const char* prefix : {"engine::", "hoophop::"}) {
        for (size_t at; (at = name.find(prefix)) != std::string::npos;)
            name.erase(at, std::char_traits<char>::length(prefix));
    }
    return name;
}

} // namespace engine
