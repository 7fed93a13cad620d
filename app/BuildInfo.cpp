#include "app/BuildInfo.h"

#include "BuildCommit.h"

namespace hoophop {

std::string BuildInfo::Version() { return HOOPHOP_VERSION; }

std::string BuildInfo::Commit() { return HOOPHOP_BUILD_COMMIT; }

std::string BuildInfo::VersionLine() { return "hoophop " + Version() + " (commit " + Commit() + ")"; }

} // namespace hoophop
