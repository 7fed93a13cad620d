#pragma once
// --validate --upgrade FILE...: content files rewritten in the current form (enum values by
// name, fields by their current names, each kind's older forms in its newer one; see
// engine/content/ContentUpgrade.h), each change listed on standard error.
//
// Where the text goes is the caller's to say, and nothing is written where it was not asked:
//   (alone)              one FILE, printed on standard output
//   --upgrade-to PATH    one FILE, written to PATH (a regular file or nothing yet)
//   --upgrade-in-place   the FILEs given (every content file when none is) rewritten where they
//                        are, inside the data folder; only once a copy of the whole folder with
//                        the rewritten files has passed every check --validate makes
// A FILE is a reference inside the data folder ("templates/hoop", ".json" may be written too),
// located as content references are, so it cannot lead out of the folder.
#include <filesystem>
#include <string>
#include <vector>

#include "app/OneShotMode.h"

namespace hoophop {

class UpgradeMode : public OneShotMode {
public:
    UpgradeMode(std::filesystem::path dataDir, std::vector<std::string> files, std::string to, bool inPlace)
        : _dataDir(std::move(dataDir)), _files(std::move(files)), _to(std::move(to)), _inPlace(inPlace) {}

protected:
    ExitCode Run() override;

private:
    std::filesystem::path _dataDir;
    std::vector<std::string> _files;
    std::string _to;
    bool _inPlace;
};

} // namespace hoophop
