#pragma once
// Game analytics: the SDK is started once, then told when a level starts, is completed or failed.
#include <string>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
};

} // namespace engine
