/*
 * Compares whole texts produced by Engine::Format and Engine::Join with expected ones, and checks
 * that a malformed pattern throws std::invalid_argument with a message naming the fault. Both
 * tests are driven by tables, so a new form or fault is one more row. The first formats its texts
 * while the table is built, so an exception there ends the test before a single row is compared.
 * The second formats inside its loop, one row at a time.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using Engine::Format;

struct Case {
    // Owns its text, since Format returns a temporary; `expected` can be a view because it points
    // at a string literal.
    std::string written;
    std::string_view expected;
};

// Every form the game writes, each width and precision on both sides of its limit, and the shortest
// numbers where the fixed notation turns into the exponent one (1e-4 and 1e16) and next to powers of
// two (where the nearest shorter text lies above the value).
TEST(Format, WritesEachFormTheGameUses) {
    const std::array<std::string_view, 3> words{"a", "bc", "d"};
    const std::array<int, 3> numbers{1, -2, 30};
    const std::array<std::string_view, 0> none{};
    // Rounding works on the stored binary value: 1.005f lies just below 1.005 and gives 1.00,
    // while the exact ties 1.125 and 2.5 go to the even digit, 1.12 and 2. A minus sign counts
    // towards the width, so -12 in four places is -012.
    const Case cases[] = {
        {Format("plain"), "plain"},
        {Format("{{\"levelIndex\":{}}}", 3), "{\"levelIndex\":3}"},
        {Format("{} / {} won", 7u, std::size_t{24}), "7 / 24 won"},
        {Format("the {0} template carries no {0}: {1}", "View", std::string("x")),
         "the View template carries no View: x"},
        {Format("{1}{0}", 1, 2), "21"},
        {Format("{}", std::numeric_limits<long long>::min()), "-9223372036854775808"},
        {Format("{}", std::numeric_limits<unsigned long long>::max()), "18446744073709551615"},
        {Format("{:04}", 999), "0999"},
        {Format("{:04}", 1000), "1000"},
        {Format("{:04}", 12345), "12345"},
        {Format("{:04}", -12), "-012"},
        {Format("{:02}", 9u), "09"},
        {Format("{:02}", 10u), "10"},
        {Format("{:04}-{:02}-{:02}", 2027, 1u, 2u), "2027-01-02"},
        {Format("{:.2f}", 1.005f), "1.00"},
        {Format("{:.2f}", 1.125), "1.12"},
        {Format("{:.2f}", 0.995), "0.99"},
        {Format("{:.2f}", 0.996f), "1.00"},
        {Format("{:.2f}", -0.001f), "-0.00"},
        {Format("{:.2f}", 2.0f), "2.00"},
        {Format("{:.0f}", 2.5), "2"},
        {Format("{}", 0.1f), "0.1"},
        {Format("{}", 0.1), "0.1"},
        {Format("{}", 1.0f / 3.0f), "0.33333334"},
        {Format("{}", 2.0), "2"},
        {Format("{}", 12.5f), "12.5"},
        {Format("{}", -0.0f), "-0"},
        {Format("{}", 0.0001), "0.0001"},
        {Format("{}", 0.00009), "9e-05"},
        {Format("{}", 1e15), "1000000000000000"},
        {Format("{}", 1e16), "1e+16"},
        {Format("{}", 1.5e300), "1.5e+300"},
        {Format("{}", std::ldexp(1.0, -96)), "1.262177448353619e-29"},
        {Format("{}", std::ldexp(1.0f, -96)), "1.2621775e-29"},
        {Format("{}", std::numeric_limits<double>::denorm_min()), "5e-324"},
        {Format("{}", std::numeric_limits<float>::infinity()), "inf"},
        {Format("{}", -std::numeric_limits<double>::quiet_NaN()), "-nan"},
        {Engine::Join(words, ", "), "a, bc, d"},
        {Engine::Join(numbers, "+"), "1+-2+30"},
        {Engine::Join(none, ", "), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.expected);
}

TEST(Format, RejectsAMalformedPatternSayingWhere) {
    // Arguments and offsets count from 0: in "{} {}" the second field opens at offset 3 and asks
    // for argument 1 when only argument 0 was passed.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"{} {}", "names argument 1 of 1 at 3"},
        {"{1}", "names argument 1 of 1 at 0"},
        {"a } b", "'}' stands alone"},
        {"a { b", "'{' is not closed"},
        {"{x}", "by a number"},
        {"{0} {}", "without a number follows"},
        {"{} {0}", "numbered field follows"},
        {"{:.2}", "\".Nf\""},
        {"{:x}", "only \"0W\" and \".Pf\""},
        {"{:04}", "does not suit"}, // the argument is a text
    };
    for (const auto& [pattern, message] : cases) {
        // Only std::invalid_argument is caught; another exception type leaves the loop and fails
        // the test.
        try {
            (void)Format(pattern, "a");
            ADD_FAILURE() << pattern << " was accepted";
        } catch (const std::invalid_argument& error) {
            // Looks for a fragment, so the wording around it may change freely.
            EXPECT_NE(std::string_view(error.what()).find(message), std::string_view::npos)
                << pattern << ": " << error.what();
        }
    }
}

} // namespace
