#pragma once

#include <memory>
#include <optional>

namespace Engine {

class IAdMediationService;
class IAnalyticsService;
class IAttributionService;
class IKeyValueStore;
class ILogSink;
class ISocialService;
class ISoundService;
class LabelPicker;

// What one session gives its runtime to talk to: the outside services, the save store, the log and
// the label picker. Installed ones are not owned; where none is installed a local stand-in made on
// first use answers (silence, services that write no file, a store in memory, the process's log).
// It also keeps the session's own switches, which the player's settings and the host set.
class SessionServices {
public:
    // Whether the player lets the device buzz (Engine::Vibration).
    bool vibrationEnabled = true;
    // Whether the player asked for less motion on screen.
    bool reducedMotion = false;
    // The day taken as today, in days since 1970-01-01 (scripts and tests fix it); none: the clock's.
    std::optional<int> fixedDay;

    SessionServices();
    ~SessionServices();
    SessionServices(const SessionServices&) = delete;
    SessionServices& operator=(const SessionServices&) = delete;

    ISoundService& Sound();
    IAnalyticsService& Analytics();
    IAdMediationService& Ads();
    ISocialService& Social();
    IAttributionService& Attribution();
    IKeyValueStore& Store();
    // Null: lines go to the process's log (Engine::Log::SetSink).
    ILogSink* LogSink() const { return log_; }
    // Null: a release counts where it is.
    LabelPicker* Labels() const { return labels_; }

    // Null goes back to the stand-in.
    void SetSound(ISoundService* service) { sound_ = service; }
    void SetAnalytics(IAnalyticsService* service) { analytics_ = service; }
    void SetAds(IAdMediationService* service) { ads_ = service; }
    void SetSocial(ISocialService* service) { social_ = service; }
    void SetAttribution(IAttributionService* service) { attribution_ = service; }
    void SetStore(IKeyValueStore* store) { store_ = store; }
    void SetLogSink(ILogSink* sink) { log_ = sink; }
    void SetLabels(LabelPicker* picker) { labels_ = picker; }

private:
    struct StandIns;

    StandIns& Local();

    ISoundService* sound_ = nullptr;
    IAnalyticsService* analytics_ = nullptr;
    IAdMediationService* ads_ = nullptr;
    ISocialService* social_ = nullptr;
    IAttributionService* attribution_ = nullptr;
    IKeyValueStore* store_ = nullptr;
    ILogSink* log_ = nullptr;
    LabelPicker* labels_ = nullptr;
    std::unique_ptr<StandIns> local_;
};

} // namespace Engine
