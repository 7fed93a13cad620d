#pragma once
// --describe-kinds [KIND...]: prints the field reference of every kind content may name (or of
// the kinds given); a kind name the game does not know is a bad command line.
#include <string>
#include <vector>

#include "app/OneShotMode.h"

namespace hoophop {

class DescribeKindsMode : public OneShotMode {
public:
    explicit DescribeKindsMode(std::vector<std::string> only) : _only(std::move(only)) {}

protected:
    ExitCode Run() override;

private:
    std::vector<std::string> _only;
};

} // namespace hoophop
