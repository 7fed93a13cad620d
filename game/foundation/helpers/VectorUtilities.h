#pragma once
// The "where" family: a copy of a vector with exactly one component replaced, by a value or by
// a function of its old value (called once).
#include <functional>
#include <glm/glm.hpp>

namespace hoophop::Utilities::VectorUtilities {

using Modifier = std::function<float(float)>;

#define HH_WHERE(Vec, Name, comp)                         \
    inline Vec Name(Vec self, float comp) {               \
        self.comp = comp;                                 \
        return self;                                      \
    }                                                     \
    inline Vec Name(Vec self, const Modifier& modifier) { \
        self.comp = modifier(self.comp);                  \
        return self;                                      \
    }

HH_WHERE(glm::vec4, WhereX, x)
HH_WHERE(glm::vec4, WhereY, y)
HH_WHERE(glm::vec4, WhereZ, z)
HH_WHERE(glm::vec4, WhereW, w)
HH_WHERE(glm::vec3, WhereX, x)
HH_WHERE(glm::vec3, WhereY, y)
HH_WHERE(glm::vec3, WhereZ, z)
HH_WHERE(glm::vec2, WhereX, x)
HH_WHERE(glm::vec2, WhereY, y)

#undef HH_WHERE

} // namespace hoophop::Utilities::VectorUtilities
