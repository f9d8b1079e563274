/*
 * Exercises LocalAnalyticsService through its public calls: ReportEvent puts an event into a
 * buffer, and SendBufferedEvents moves the buffer into SentEvents under the number of that send
 * and appends JSON lines to the file. The fixture gives a test its own folder below the system's
 * temp directory and removes it afterwards. The two tests outside the fixture build the service
 * without a path and look at the in-memory history.
 */
#include "engine/services/LocalAnalyticsService.h"
#include "engine/core/Runtime.h"
#include "engine/log/LogCapture.h"
#include "engine/services/AnalyticsService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::AnalyticsEventRecord;
using Engine::AnalyticsParameters;
using Engine::LocalAnalyticsService;

// A file that does not exist gives an empty vector, because getline fails at once on a stream that
// did not open. Missing and empty files therefore look the same to the caller.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LocalAnalyticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two random draws go into the folder name, so that test processes running side by side do
        // not append to the same file.
        std::random_device seed;
        dir = fs::temp_directory_path() /
              ("spotfight-analytics-" + std::to_string(seed()) + std::to_string(seed()));
        // Neither the folder nor its logs subfolder is created here, so the service has to create
        // the missing parents before it can write.
        file = dir / "logs" / "analytics.jsonl";
    }
    // remove_all on a path that does not exist is not an error, so a test that writes no file
    // needs no special case.
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    fs::path file;
};

TEST_F(LocalAnalyticsServiceTest, EventsSentTogetherShareTheNumberOfTheirSend) {
    LocalAnalyticsService service(file);
    AnalyticsParameters parameters{{"level", 1}};
    service.ReportEvent("level_start", parameters);
    EXPECT_EQ(service.BufferedCount(), 1u);
    EXPECT_TRUE(ReadLines(file).empty()) << "nothing is written before a send";
    service.SendBufferedEvents();

    service.SendBufferedEvents(); // nothing buffered: counted, writes nothing

    parameters["level"] = 2;
    service.ReportEvent("level_complete", {{"level", 1}});
    service.ReportEvent("level_start", parameters);
    service.SendBufferedEvents();

    EXPECT_EQ(service.SendCount(), 3);
    EXPECT_EQ(service.BufferedCount(), 0u);
    // Number 2 is absent because the empty send used it up. The first record keeps level 1
    // although the test later changed its own map to 2, so a sent record does not follow the
    // caller's object.
    const std::vector<AnalyticsEventRecord> expected = {
        {1, "level_start", {{"level", 1}}},
        {3, "level_complete", {{"level", 1}}},
        {3, "level_start", {{"level", 2}}},
    };
    EXPECT_EQ(service.SentEvents(), expected);
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{
                                   R"({"batch":1,"event":"level_start","params":{"level":1}})",
                                   R"({"batch":3,"event":"level_complete","params":{"level":1}})",
                                   R"({"batch":3,"event":"level_start","params":{"level":2}})",
                               }));
}

TEST_F(LocalAnalyticsServiceTest, EveryKindOfValueIsWrittenAsJson) {
    // 0.5 is exact in binary, so the float prints without rounding digits. The byte ff can never
    // occur in UTF-8 and must come out as the replacement character U+FFFD, which is the bytes ef
    // bf bd.
    const AnalyticsEventRecord record{
        7, "odd \"event\"\n", {{"b", true}, {"f", 0.5f}, {"i", -3}, {"s", "say \"hi\""}, {"u", "\xff"}}};
    EXPECT_EQ(
        LocalAnalyticsService::ToJsonLine(record),
        R"({"batch":7,"event":"odd \"event\"\n","params":{"b":true,"f":0.5,"i":-3,"s":"say \"hi\"","u":")"
        "\xef\xbf\xbd"
        R"("}})");
    EXPECT_EQ(LocalAnalyticsService::ToJsonLine({1, "e", {}}), R"({"batch":1,"event":"e","params":{}})");
}

TEST_F(LocalAnalyticsServiceTest, AppendsToAnExistingFileAndSurvivesAnUnwritableOne) {
    {
        // The first service is destroyed before the second one uses the same path, so two lines at
        // the end mean that a new service appends instead of truncating.
        LocalAnalyticsService first(file);
        first.ReportEvent("a", {});
        first.SendBufferedEvents();
    }
    {
        LocalAnalyticsService second(file);
        second.ReportEvent("b", {});
        second.SendBufferedEvents();
    }
    ASSERT_EQ(ReadLines(file).size(), 2u);

    Engine::LogCapture log;
    // The folder exists by now, because the sends above created it together with the file.
    LocalAnalyticsService blocked(dir); // a folder cannot be opened as a file
    blocked.ReportEvent("c", {});
    blocked.SendBufferedEvents();
    // The event counts as sent in memory even though its line could not be written.
    EXPECT_EQ(blocked.SentEvents().size(), 1u);
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test
    // that leaves the path and the rest of the message open.
    EXPECT_EQ(log.Lines()[0].rfind("warning: Analytics: cannot open ", 0), 0u);
}

TEST(LocalAnalyticsServiceAccessor, ReachesTheServiceInstalledInTheRuntimeAndFallsBack) {
    Engine::Runtime runtime;
    LocalAnalyticsService installed;
    runtime.services.SetAnalytics(&installed);
    Engine::AnalyticsService::Current().ReportEvent("level_fail", {{"level", 13}});
    Engine::AnalyticsService::Current().SendBufferedEvents();
    EXPECT_EQ(installed.SentEvents().size(), 1u);
    // With no service installed, Current() still returns a usable reference to another object, so
    // callers need no null check.
    runtime.services.SetAnalytics(nullptr);
    EXPECT_NE(&Engine::AnalyticsService::Current(), &installed);
}

TEST(LocalAnalyticsServiceHistory, AnEndlessSessionKeepsOnlyTheRecentEvents) {
    LocalAnalyticsService service;
    constexpr std::size_t kept = LocalAnalyticsService::KeptEventCount;
    // With one event per send, event i carries level i and batch i + 1, so the last has level 5 *
    // kept - 1 and batch 5 * kept. The history may grow past kept but must stay below twice that,
    // so trimming has to happen several times during the loop.
    for (std::size_t i = 0; i < 5 * kept; ++i) {
        service.ReportEvent("level_start", AnalyticsParameters{{"level", static_cast<int>(i)}});
        service.SendBufferedEvents();
        ASSERT_LT(service.SentEvents().size(), 2 * kept) << i;
    }
    ASSERT_GE(service.SentEvents().size(), kept);
    EXPECT_EQ(service.SentEvents().back().parameters,
              (AnalyticsParameters{{"level", static_cast<int>(5 * kept - 1)}}));
    EXPECT_EQ(service.SentEvents().back().batch, static_cast<int>(5 * kept));
}

} // namespace
