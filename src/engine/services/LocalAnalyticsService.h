#pragma once

#include "engine/services/AnalyticsEventRecord.h"
#include "engine/services/IAnalyticsService.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// An analytics service that keeps what it is sent. Reported events wait in a buffer; each send
// takes them all as one batch. Sends are numbered from 1, every send counting, so the batch number
// of an event is the number of the send that carried it; a send with nothing buffered writes nothing.
//
// With a file, each sent event is appended to it as one JSON line,
//   {"batch":3,"event":"level_start","params":{"level":1}}
// and the file is flushed after every send. A file that cannot be written is warned about once;
// the events are still kept in memory.
//
// Memory keeps only the recent sent events: at least the last KeptEventCount, never twice as many.
class LocalAnalyticsService final : public IAnalyticsService {
public:
    static constexpr std::size_t KeptEventCount = 1024;

    LocalAnalyticsService() = default;
    explicit LocalAnalyticsService(std::filesystem::path file);

    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) override;
    void SendBufferedEvents() override;

    const std::vector<AnalyticsEventRecord>& SentEvents() const { return sent_; }
    std::size_t BufferedCount() const { return buffered_.size(); }
    int SendCount() const { return sendCount_; }
    void ClearSentEvents() { sent_.clear(); }
    // Called with each event at the moment it is sent (tools check what the game holds then).
    void SetSentListener(std::function<void(const AnalyticsEventRecord&)> listener) {
        sentListener_ = std::move(listener);
    }

    // The JSON line written for one sent event (without the line break).
    static std::string ToJsonLine(const AnalyticsEventRecord& record);

private:
    void Write(std::size_t firstNew);

    std::optional<std::filesystem::path> path_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
    bool fileFailed_ = false;
    std::vector<AnalyticsEventRecord> buffered_;
    std::vector<AnalyticsEventRecord> sent_;
    int sendCount_ = 0;
    std::function<void(const AnalyticsEventRecord&)> sentListener_;
};

} // namespace Engine
