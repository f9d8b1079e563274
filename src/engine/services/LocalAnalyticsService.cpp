/*
 * Moves reported events from buffered_ to sent_ on each send, stamping the batch number on the
 * way, then appends the new ones to the file if there is one. The first failure to open or write
 * sets fileFailed_, which ends file output for this object. Buffering and sending in memory carry
 * on regardless.
 */
#include "engine/services/LocalAnalyticsService.h"

#include "engine/json/Json.h"
#include "engine/json/JsonWriter.h"
#include "engine/log/Log.h"

#include <system_error>

namespace Engine {

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path file)
    : path_(std::move(file)) {
    std::error_code error;
    // A bare file name has no parent to create. The error code goes unread because a missing
    // directory makes the open below fail.
    if (path_->has_parent_path())
        std::filesystem::create_directories(path_->parent_path(), error);
    file_.reset(std::fopen(path_->c_str(), "ab"));
    if (!file_) {
        fileFailed_ = true;
        Log::Warning("Analytics: cannot open " + path_->string() +
                     " for writing; events are kept in memory only");
    }
}

void LocalAnalyticsService::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    buffered_.push_back(AnalyticsEventRecord{0, std::string(name), parameters});
}

void LocalAnalyticsService::SendBufferedEvents() {
    // Counted before the empty check: if send 1 has nothing buffered, the next event sent carries
    // batch 2.
    ++sendCount_;
    if (buffered_.empty())
        return;
    const std::size_t firstNew = sent_.size();
    for (auto& event : buffered_) {
        event.batch = sendCount_;
        sent_.push_back(std::move(event));
        if (sentListener_)
            sentListener_(sent_.back());
    }
    buffered_.clear();
    // Has to come before the trim, which shifts the positions firstNew refers to.
    Write(firstNew);
    // Older events are forgotten in bulk, so a long session's memory stays flat and trimming stays cheap.
    if (sent_.size() >= 2 * KeptEventCount)
        sent_.erase(sent_.begin(), sent_.end() - static_cast<std::ptrdiff_t>(KeptEventCount));
}

void LocalAnalyticsService::Write(std::size_t firstNew) {
    if (!path_ || fileFailed_)
        return;
    for (std::size_t i = firstNew; i < sent_.size(); ++i) {
        const std::string line = ToJsonLine(sent_[i]) + '\n';
        std::fwrite(line.data(), 1, line.size(), file_.get());
    }
    // The stream's error flag is sticky, so this one check also catches a failed fwrite in the
    // loop.
    if (std::fflush(file_.get()) != 0 || std::ferror(file_.get())) {
        fileFailed_ = true;
        Log::Warning("Analytics: writing to " + path_->string() + " failed; events are kept in memory only");
    }
}

std::string LocalAnalyticsService::ToJsonLine(const AnalyticsEventRecord& record) {
    Json params = Json::Object();
    // The visit passes the held type on to Json, so an int stays a number and a bool a boolean.
    for (const auto& parameter : record.parameters)
        std::visit([&](const auto& v) { params[parameter.first] = Json(v); }, parameter.second);
    Json line;
    line["batch"] = record.batch;
    line["event"] = record.name;
    line["params"] = std::move(params);
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    std::string text;
    JsonWriter::Write(line, text, JsonWriter::BadUtf8::Replace);
    return text;
}

} // namespace Engine
