/*
 * Checks that level text or a level file becomes either a LevelInfo or a list of faults that name
 * the file, the JSON path and, for syntax errors, the line and column. Many cases take the small
 * level of ValidLevel, change one thing through Mutated and expect a single fault, so a rule that
 * fires where it should not fails the test too. The later tests pin the reader's limits and the
 * hit point total at their exact edge.
 */
#include "content/LevelTestText.h"

#include "content/JsonReader.h"
#include "content/LevelParser.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

namespace {

using Json = Engine::Json;

// spawn 0 (10 HP) - 1 (5 HP) - 2 (12 HP), two-way roads.
Json ValidLevel() {
    // The arguments are the spawn spot's id, the fighter's hit points, and then each spot's hit
    // points with the ids it lists. The spots stand 3 apart in one row, so the grid is 3 x 1 and
    // spot 2 is at x = 6.
    return LevelTest::LevelJson(0, 10, {{10, {1}}, {5, {0, 2}}, {12, {1}}});
}

std::string AllFaults(const Content::LoadResult<GameData::LevelInfo>& result) {
    std::string text;
    for (const auto& fault : result.faults) {
        text += fault.ToString() + "\n";
    }
    return text;
}

TEST(LevelParser, ReadsEveryFieldOfAValidLevel) {
    const auto result = Content::ParseLevelText(ValidLevel().Dump(), "valid.json");
    ASSERT_TRUE(result.Ok()) << AllFaults(result);
    EXPECT_TRUE(result.faults.empty());
    const GameData::LevelInfo& level = *result.value;
    EXPECT_EQ(level.spotsXSize, 3);
    EXPECT_EQ(level.spotsYSize, 1);
    EXPECT_EQ(level.spawnSpot.id, 0);
    EXPECT_EQ(level.spawnSpot.unitsHP, 10);
    EXPECT_EQ(level.spawnSpot.connectedSpotsIds, std::vector<int>({1}));
    ASSERT_EQ(level.locationSpots.size(), 3U);
    EXPECT_EQ(level.locationSpots[1]->unitsHP, 5);
    EXPECT_EQ(level.locationSpots[2]->position, glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(level.locationSpots[1]->connectedSpotsIds, std::vector<int>({0, 2}));
    // The spawn record is a record of its own, not one of the board's entries.
    EXPECT_NE(&level.spawnSpot, level.locationSpots[0].get());
}

// One broken input and the fault it must give. The text is a function, so a level is built when
// its case runs and not while the static table is set up.
struct BrokenCase {
    const char* name;
    std::function<std::string()> text;
    const char* place;   // expected JSON path; empty for syntax errors
    const char* message; // a piece of the expected message
    int line = 0;        // for syntax errors
    int column = 0;
    bool folder = false; // read a folder through the file reader instead of the text
};

// Each call changes a fresh copy of the valid level, so changes cannot add up across cases.
std::string Mutated(const std::function<void(Json&)>& change) {
    Json level = ValidLevel();
    change(level);
    return level.Dump(2);
}

// Keep each new case to one broken rule, as the test counts the faults; where the spawn record and
// its board entry must agree, change only one of them. Lines and columns count from 1: in the
// first case two spaces, twelve characters of quoted key, a colon and a space come before the
// stray comma, which puts it at column 17.
const BrokenCase BrokenCases[] = {
    {"syntax error", [] { return std::string("{\n  \"spotsXSize\": 3,\n  \"spotsYSize\": ,\n}"); }, "",
     "syntax error", 3, 17},
    {"wrong type", [] { return Mutated([](Json& j) { j["spotsXSize"] = "3"; }); }, "spotsXSize",
     "expected an integer, found the string \"3\""},
    // Shown cut short, and never inside a letter of two bytes.
    {"long text for a number",
     [] {
         // Thirty one-byte letters and six of two bytes make 42 bytes in UTF-8; the message keeps
         // 36 of them, ending on the third whole two-byte letter, before the dots.
         return Mutated([](Json& j) {
             j["spotsXSize"] = std::string(30, 'a') + "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9";
         });
     },
     "spotsXSize", "found the string \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\u00e9\u00e9\u00e9..."},
    {"boolean for a list",
     [] { return Mutated([](Json& j) { j["locationSpots"][2]["connectedSpotsIds"] = true; }); },
     "locationSpots[2].connectedSpotsIds", "expected an array, found true"},
    {"unknown key", [] { return Mutated([](Json& j) { j["locationSpots"][1]["hp"] = 5; }); },
     "locationSpots[1].hp", "unknown key \"hp\""},
    {"id differs from index", [] { return Mutated([](Json& j) { j["locationSpots"][2]["id"] = 5; }); },
     "locationSpots[2].id", "the id is 5 but the entry is at index 2"},
    {"listed id out of range",
     [] {
         return Mutated([](Json& j) { j["locationSpots"][1]["connectedSpotsIds"] = Json::Array({0, 9}); });
     },
     "locationSpots[1].connectedSpotsIds[1]", "spot 9 does not exist"},
    {"listed id one past the last spot",
     [] {
         // The ids run from 0 to 2, so 3 is the first that must be refused; a check with > in
         // place of >= would let it through.
         return Mutated([](Json& j) { j["locationSpots"][1]["connectedSpotsIds"] = Json::Array({0, 3}); });
     },
     "locationSpots[1].connectedSpotsIds[1]", "spot 3 does not exist"},
    {"negative listed id",
     [] { return Mutated([](Json& j) { j["locationSpots"][2]["connectedSpotsIds"][0] = -1; }); },
     "locationSpots[2].connectedSpotsIds[0]", "spot -1 does not exist"},
    {"spawn not on the board", [] { return Mutated([](Json& j) { j["spawnSpot"]["id"] = 7; }); },
     "spawnSpot.id", "spawn spot 7 is not on the board"},
    {"spawn position not repeated",
     [] { return Mutated([](Json& j) { j["spawnSpot"]["position"][2] = 1.5; }); }, "spawnSpot.position",
     "does not repeat the position [0, 0, 0] of locationSpots[0]"},
    {"spawn connections not repeated",
     [] { return Mutated([](Json& j) {
              // Both ids exist, so the list is valid in itself; it is wrong only because the board
              // entry of the same spot says [1].
              j["spawnSpot"]["connectedSpotsIds"] = Json::Array({1, 2});
          }); },
     "spawnSpot.connectedSpotsIds", "[1, 2] does not repeat the connections [1] of locationSpots[0]"},
    {"number beyond a float",
     [] { return Mutated([](Json& j) { j["locationSpots"][1]["position"][2] = 1e39; }); },
     "locationSpots[1].position[2]", "expected a finite number"},
    {"number beyond a double", [] { return std::string("{\n \"spotsXSize\": -1e999\n}"); }, "",
     "not a finite number", 2, 16},
    {"fraction for an integer",
     [] { return Mutated([](Json& j) { j["locationSpots"][1]["unitsHP"] = 2.5; }); },
     "locationSpots[1].unitsHP", "expected an integer, found the number 2.5"},
    {"integer beyond 32 bits",
     [] { return Mutated([](Json& j) { j["locationSpots"][1]["unitsHP"] = 5000000000LL; }); },
     "locationSpots[1].unitsHP", "out of the range of a 32-bit integer"},
    {"missing required key", [] { return Mutated([](Json& j) { j["locationSpots"][0].Erase("unitsHP"); }); },
     "locationSpots[0].unitsHP", "required key \"unitsHP\" is missing"},
    {"missing board", [] { return Mutated([](Json& j) { j.Erase("locationSpots"); }); }, "locationSpots",
     "is missing"},
    {"position of two numbers",
     [] { return Mutated([](Json& j) {
              j["locationSpots"][2]["position"] = Json::Array({1, 2});
          }); },
     "locationSpots[2].position", "expected an array of 3 numbers [x, y, z], found an array of 2"},
    {"negative hit points", [] { return Mutated([](Json& j) { j["locationSpots"][2]["unitsHP"] = -1; }); },
     "locationSpots[2].unitsHP", "hit points must not be negative"},
    {"zero counted hit points",
     [] {
         // Clears every board entry, the spawn cell too, but leaves the spawn record at 10: the
         // record does not count towards this sum.
         return Mutated([](Json& j) {
             for (std::size_t i = 0; i < j["locationSpots"].Size(); ++i) {
                 j["locationSpots"][i]["unitsHP"] = 0;
             }
         });
     },
     "locationSpots", "add up to 0"},
    {"counted hit points overflow",
     [] {
         return Mutated([](Json& j) {
             // Each value fits in 32 bits, where the largest is 2147483647, but the fighter's
             // 2100000000 and two enemies of 2000000000 make 6100000000. The 10 in
             // locationSpots[0] is not added, as the fighter's own points come from the spawn
             // record.
             j["locationSpots"][1]["unitsHP"] = 2000000000;
             j["locationSpots"][2]["unitsHP"] = 2000000000;
             j["spawnSpot"]["unitsHP"] = 2100000000;
         });
     },
     "locationSpots", "the fighter would end the level with 6100000000 hit points"},
    {"counted hit points overflow with the spawn cell",
     [] {
         return Mutated([](Json& j) {
             // The fighter would end with 10 + 2000000000 + 12 = 2000000022, which fits, so only
             // the sum over the board's cells is too large: 2000000000 + 2000000000 + 12 =
             // 4000000012. The expected text is the start of that number.
             j["locationSpots"][0]["unitsHP"] = 2000000000;
             j["locationSpots"][1]["unitsHP"] = 2000000000;
         });
     },
     "locationSpots", "the hit points of the non-empty cells add up to 40000000"},
    {"spawn that cannot move",
     [] {
         return LevelTest::LevelText(0, 10, {{10, {}}, {5, {2}}, {12, {1}}});
     },
     "spawnSpot.connectedSpotsIds", "the fighter can never move"},
    {"no enemy",
     [] {
         // Spot 1 has 5 hit points and the spawn spot lists it, yet it lists no spot itself and so
         // does not count as an enemy.
         return LevelTest::LevelText(0, 10, {{10, {1}}, {5, {}}});
     },
     "locationSpots", "no enemy to fight"},
    {"stacked spots",
     [] { return Mutated([](Json& j) {
              j["locationSpots"][2]["position"] = Json::Array({3, 0, 0});
          }); },
     "locationSpots[2].position", "[3, 0, 0] is also the position of locationSpots[1]"},
    {"spot lists itself",
     [] {
         return Mutated([](Json& j) { j["locationSpots"][1]["connectedSpotsIds"] = Json::Array({0, 1, 2}); });
     },
     "locationSpots[1].connectedSpotsIds[1]", "the spot lists itself"},
    {"spot listed twice",
     [] {
         return Mutated([](Json& j) { j["locationSpots"][1]["connectedSpotsIds"] = Json::Array({0, 2, 0}); });
     },
     "locationSpots[1].connectedSpotsIds[2]", "spot 0 is listed twice"},
    {"coordinate beyond the roads' range",
     [] { return Mutated([](Json& j) { j["locationSpots"][2]["position"][0] = -3e38; }); },
     "locationSpots[2].position[0]", "is beyond +-10000"},
    {"a folder given as a file", [] { return std::string(); }, "", "is a folder, not a file", 0, 0, true},
    {"repeated key", [] { return std::string(R"({"spotsXSize": 3, "spotsXSize": 4})"); }, "spotsXSize",
     "duplicate key"},
    {"top level not an object", [] { return std::string("[1, 2]"); }, "(top level)",
     "expected an object, found an array of 2"},
};

TEST(LevelParser, RefusesEachBrokenInputNamingThePlace) {
    for (const BrokenCase& c : BrokenCases) {
        SCOPED_TRACE(c.name);
        // The folder case passes the test data directory itself as the path; the second argument
        // is the name that the faults carry.
        const auto result = c.folder ? Content::ParseLevelFile(SPOTFIGHT_TEST_DATA_DIR, "broken.json")
                                     : Content::ParseLevelText(c.text(), "broken.json");
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.value, nullptr);
        // Each case breaks one thing, except the shape cases whose later checks cannot run anyway.
        if (std::string(c.name) == "repeated key" || std::string(c.name) == "number beyond a double" ||
            std::string(c.name) == "missing board") {
            // More faults may follow in these cases, but the expected one must come first.
            ASSERT_GE(result.faults.size(), 1U) << AllFaults(result);
        } else {
            ASSERT_EQ(result.faults.size(), 1U) << AllFaults(result);
        }
        // The count checks above end the test when the list is empty, so front() has an element
        // here.
        const Content::Fault& fault = result.faults.front();
        EXPECT_EQ(fault.file, "broken.json");
        EXPECT_EQ(fault.place, c.place);
        EXPECT_NE(fault.message.find(c.message), std::string::npos) << fault.ToString();
        EXPECT_EQ(fault.line, c.line) << fault.ToString();
        EXPECT_EQ(fault.column, c.column) << fault.ToString();
    }
}

TEST(LevelParser, ReportsEveryFaultOfAFileWithTheFileAndPlace) {
    // The second argument stands in for the path in the messages, so the expected lines do not
    // depend on where the test data lies.
    const auto result =
        Content::ParseLevelFile(SPOTFIGHT_TEST_DATA_DIR "/level_many_faults.json", "many.json");
    ASSERT_FALSE(result.Ok());
    const std::vector<std::string> expected = {
        "many.json: spotsYSize: expected an integer, found the string \"2\"",
        "many.json: colour: unknown key \"colour\"",
        "many.json: locationSpots[1].unitsHP: hit points must not be negative, found -4",
        "many.json: locationSpots[2].connectedSpotsIds[1]: spot 8 does not exist",
        "many.json: locationSpots[3].id: the id is 2 but the entry is at index 3",
        "many.json: spawnSpot.position: [0, 0, 3] does not repeat the position [0, 0, 0] of locationSpots[0]",
    };
    const std::string all = AllFaults(result);
    // The equal count rules out faults beyond the listed ones; the loop then looks for each line
    // anywhere in the text, so the order is free.
    EXPECT_EQ(result.faults.size(), expected.size()) << all;
    for (const std::string& line : expected) {
        EXPECT_NE(all.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << all;
    }
}

TEST(LevelParser, NotesWhatIsAllowedButOdd) {
    // Spot 1 lists the empty cell 3, and the grid size disagrees with the board; notes never stop a
    // level from loading.
    Json level = LevelTest::LevelJson(0, 10, {{10, {1}}, {5, {0, 2, 3}}, {12, {1}}, {0, {}}});
    level["spotsXSize"] = 3;
    const auto result = Content::ParseLevelText(level.Dump(), "odd.json");
    ASSERT_TRUE(result.Ok()) << AllFaults(result);
    ASSERT_EQ(result.notes.size(), 2U);
    EXPECT_EQ(result.notes[0].ToString(),
              "odd.json: locationSpots: note: the grid is 3 x 1 but the board holds 4 entries");
    EXPECT_EQ(result.notes[1].place, "locationSpots[1].connectedSpotsIds[2]");
    EXPECT_NE(result.notes[1].message.find("empty cell"), std::string::npos);
}

TEST(LevelParser, MissingFileIsAFaultOfThatFile) {
    const auto result = Content::ParseLevelFile("/nonexistent/level.json");
    ASSERT_EQ(result.faults.size(), 1U);
    EXPECT_EQ(result.faults[0].file, "/nonexistent/level.json");
    EXPECT_NE(result.faults[0].message.find("cannot open"), std::string::npos);
}

TEST(LevelParser, FilesThatCannotBeReadWholeAreRefusedUnread) {
    const std::filesystem::path folder = TestSupport::TempPath("spotfight-level-inputs");
    std::filesystem::create_directories(folder);
    const std::filesystem::path big = folder / "big.json";
    // One byte over the limit. The stream is a temporary, closed at the end of the statement, so
    // the file is complete before it is parsed.
    std::ofstream(big) << std::string(Content::JsonReader::MaxFileBytes + 1, ' ');
    const std::filesystem::path deep = folder / "deep.json";
    // 200000 bytes, well under 4 MiB, so it is the depth that gets this file refused and not its
    // size.
    std::ofstream(deep) << std::string(100000, '[') << std::string(100000, ']');
    // /dev/zero never ends, so a reader that did not look at the kind of file first would not
    // reach the end of it.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder, "is a folder, not a file"},
        {"/dev/zero", "is not a regular file (a device, pipe or socket)"},
        {big, "is larger than the limit of 4 MiB"},
        {deep, "values are nested more than 512 deep"},
    };
    for (const auto& [path, message] : cases) {
        const auto result = Content::ParseLevelFile(path, "level.json");
        ASSERT_EQ(result.faults.size(), 1U) << path;
        EXPECT_EQ(result.faults[0].message, message) << path;
    }
    std::filesystem::remove_all(folder);
}

TEST(LevelParser, JsonPathsQuoteKeysThatAreNotPlainNames) {
    // A key at the top level gets no leading dot, and a quoted key in brackets needs none either.
    EXPECT_EQ(Content::JsonReader::Key("", "spawnSpot"), "spawnSpot");
    EXPECT_EQ(Content::JsonReader::Key("spawnSpot", "id"), "spawnSpot.id");
    EXPECT_EQ(Content::JsonReader::Key("a", "two words"), "a[\"two words\"]");
    EXPECT_EQ(Content::JsonReader::Index(Content::JsonReader::Key("", "locationSpots"), 3),
              "locationSpots[3]");

    Json level = ValidLevel();
    level["weird key"] = 2;
    std::string text = level.Dump();
    // A repeated key cannot be made through the JSON object; write it into the text.
    const std::string firstId = R"("locationSpots":[{"id":0,)";
    // The insert below counts from the found position. On a miss, npos plus the length would wrap
    // round to a place near the start, and the text would be broken in some other way.
    ASSERT_NE(text.find(firstId), std::string::npos);
    text.insert(text.find(firstId) + firstId.size(), R"("id":0,)");
    const auto result = Content::ParseLevelText(text, "k.json");
    ASSERT_FALSE(result.Ok());
    ASSERT_EQ(result.faults.size(), 2U);
    // Repeated keys are found while parsing, before anything is read.
    EXPECT_EQ(result.faults[0].place, "locationSpots[0].id");
    EXPECT_NE(result.faults[0].message.find("duplicate key"), std::string::npos);
    // Found only when the fields are read, so it comes after the repeated key.
    EXPECT_EQ(result.faults[1].place, "[\"weird key\"]");
}

} // namespace

namespace {

TEST(JsonReaderLimits, NestingIsReadToTheLimitAndRefusedOneBeyond) {
    // Arrays and objects count together, and an empty one counts as well. With a limit of 512,
    // these are read: 512 arrays, and 511 arrays around one object. These are refused: 513 arrays,
    // and 512 arrays around an empty object.
    const int limit = Content::JsonReader::MaxNestingDepth;
    const std::pair<std::string, bool> cases[] = {
        {std::string(limit, '[') + std::string(limit, ']'), true},
        {std::string(limit - 1, '[') + "{\"a\":1}" + std::string(limit - 1, ']'), true},
        {std::string(limit + 1, '[') + std::string(limit + 1, ']'), false},
        {std::string(limit, '[') + "{}" + std::string(limit, ']'), false},
    };
    for (const auto& [text, readable] : cases) {
        Content::JsonReader reader("deep.json");
        EXPECT_EQ(reader.Parse(text).has_value(), readable) << text.size() << " bytes";
        EXPECT_EQ(reader.ErrorCount(), readable ? 0U : 1U) << text.size() << " bytes";
    }
}

} // namespace

namespace {

TEST(LevelParser, HitPointTotalsAreReadUpToTheLargestInteger) {
    // 64 bits wide, so that largest + 1 can be formed at all.
    constexpr std::int64_t largest = std::numeric_limits<int>::max();
    // The fighter's 10 and the first enemy's 5 with the second enemy's: a total of `largest`, or one more.
    for (const std::int64_t total : {largest, largest + 1}) {
        // 2147483647 - 15 = 2147483632, and one more in the second round; both fit in 32 bits on
        // their own, so only the total can be refused.
        const std::int64_t last = total - 15;
        const auto result = Content::ParseLevelText(
            Mutated([last](Json& j) { j["locationSpots"][2]["unitsHP"] = last; }), "big.json");
        if (total == largest) {
            EXPECT_TRUE(result.Ok()) << AllFaults(result);
        } else {
            ASSERT_FALSE(result.Ok());
            EXPECT_NE(AllFaults(result).find("more than a 32-bit integer holds"), std::string::npos)
                << AllFaults(result);
        }
    }
}

} // namespace

namespace {

TEST(JsonReaderLimits, AFileIsReadUpToItsSizeLimitAndRefusedOneByteBeyond) {
    const std::filesystem::path folder = TestSupport::TempPath("spotfight-json-sizes");
    std::filesystem::create_directories(folder);
    for (const std::size_t size :
         {Content::JsonReader::MaxFileBytes, Content::JsonReader::MaxFileBytes + 1}) {
        const std::filesystem::path file = folder / "padded.json";
        // Two bytes of JSON and size - 2 spaces make exactly size bytes. Binary mode keeps them as
        // written, and trunc empties the file left by the round before.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << "{}" << std::string(size - 2, ' ');
        Content::JsonReader reader("padded.json");
        const bool read = reader.ParseFile(file).has_value();
        EXPECT_EQ(read, size == Content::JsonReader::MaxFileBytes) << size;
        EXPECT_EQ(reader.ErrorCount(), read ? 0U : 1U) << size;
    }
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

TEST(JsonReaderLimits, AByteOrderMarkIsSkippedOnlyAtTheStart) {
    Content::JsonReader start("bom.json");
    // EF BB BF is the byte order mark in UTF-8.
    EXPECT_TRUE(start.Parse("\xEF\xBB\xBF{\"a\":1}").has_value());
    EXPECT_EQ(start.ErrorCount(), 0U);
    Content::JsonReader inside("bom.json");
    // The space after \xBF ends the escape; without it the 1 would be taken as another hex digit.
    // The mark is not white space in JSON, so here it is a syntax error.
    EXPECT_FALSE(inside.Parse("{\"a\":\xEF\xBB\xBF 1}").has_value());
    EXPECT_EQ(inside.ErrorCount(), 1U);
}

} // namespace
