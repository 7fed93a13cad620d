#pragma once
// The field reference of content, made from the type registry itself so it can never fall
// behind the code: every component and asset kind, and for each field its JSON type, the value a
// fresh instance holds (what an unwritten field keeps), and the authored range and unit where
// the kind has one. `hoophop --describe-kinds [KIND...]` prints it.
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"

namespace engine {

class KindReference {
public:
    explicit KindReference(const TypeRegistry& registry) : _registry(registry) {}

    // Every kind, or only the kinds named; a name that is no kind is listed in `unknown` (with
    // the nearest kind offered) and left out.
    std::string Describe(const std::vector<std::string>& only, std::vector<std::string>& unknown) const;
    // One kind's entry: its name and whether it is a component or an asset, then a line a field.
    std::string DescribeKind(const std::string& kind) const;

private:
    const TypeRegistry& _registry;
};

} // namespace engine
