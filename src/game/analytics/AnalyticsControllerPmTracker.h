#pragma once

#include "engine/services/AnalyticsValue.h"
#include "game/analytics/AnalyticsControllerPmBase.h"

namespace Game {

// Reports "level_start", "level_complete" and "level_fail" with the level's number to the installed
// analytics service, sending each report at once.
class AnalyticsControllerPmTracker final : public AnalyticsControllerPmBase {
public:
    enum class AnalyticsEventType : int { START = 0, FAIL = 1, COMPLETE = 2 };

    explicit AnalyticsControllerPmTracker(const Ctx& ctx);

protected:
    void OnLevelStart() override;
    void OnLevelComplete() override;
    void OnLevelFailed() override;

private:
    void SendAnalyticsProgressEvent(AnalyticsEventType eventType);

    // The same object throughout; holds only the last report's parameters.
    Engine::AnalyticsParameters trackerReportData;
};

} // namespace Game
