#pragma once
// What a content load gives back: the value when everything was clean, and every problem found.
// A load with any problem keeps nothing, so value is empty whenever errors is not.
#include <string>
#include <vector>

#include "engine/content/ContentError.h"

namespace engine {

template <class T>
struct LoadResult {
    T value{};
    std::vector<ContentError> errors;

    bool Ok() const { return errors.empty(); }
    explicit operator bool() const { return Ok(); }
    std::string ErrorText() const { return ContentError::Join(errors); }
};

} // namespace engine
