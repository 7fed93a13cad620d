#pragma once
// --dump-scene FILE: when the run is over, the live scene tree is written as JSON. Failed when
// it cannot be written.
#include <string>

#include "app/PlayAddOn.h"

namespace hoophop {

class SceneDumpAddOn : public PlayAddOn {
public:
    explicit SceneDumpAddOn(std::string file) : _file(std::move(file)) {}

    ExitCode WriteOutputs(PlaySession& session) override;

private:
    std::string _file;
};

} // namespace hoophop
