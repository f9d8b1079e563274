/*
 * Treats a connection as an undirected pair of spot ids: swapping the ends must change neither
 * equality nor hash. Equality must also reject null and pointers to other types.
 */
#include "data/LocationSpotConnection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using GameData::LocationSpotConnection;

TEST(LocationSpotConnection, EqualsIgnoresTheOrderOfTheEnds) {
    struct Case {
        LocationSpotConnection a;
        LocationSpotConnection b;
        bool equal;
    };
    // The pairs with 4 twice catch a comparison that only asks whether each end occurs in the
    // other pair: both ends of {4, 4} occur in {4, 5}, yet the two differ.
    const Case cases[] = {
        {{3, 5}, {3, 5}, true},  {{3, 5}, {5, 3}, true}, {{5, 3}, {3, 5}, true},  {{3, 5}, {3, 6}, false},
        {{3, 5}, {6, 5}, false}, {{4, 4}, {4, 4}, true}, {{4, 4}, {4, 5}, false}, {{4, 5}, {4, 4}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Equals(&c.b), c.equal)
            << c.a.Id1 << "," << c.a.Id2 << " vs " << c.b.Id1 << "," << c.b.Id2;
        EXPECT_EQ(c.b.Equals(&c.a), c.equal) << "Equals must be symmetric";
    }
}

TEST(LocationSpotConnection, EqualsWithNothingOrAnotherTypeIsFalse) {
    const LocationSpotConnection connection{3, 5};
    EXPECT_FALSE(connection.Equals(nullptr));
    EXPECT_FALSE(connection.Equals(static_cast<const LocationSpotConnection*>(nullptr)));
    // Holds the same two numbers as the connection, so only the type can tell them apart.
    const int ids[2] = {3, 5};
    EXPECT_FALSE(connection.Equals(&ids));
    const std::string text = "3,5";
    EXPECT_FALSE(connection.Equals(&text));
}

TEST(LocationSpotConnection, HashIsMinXorMaxAndAgreesWithEquals) {
    // 3 xor 5 is 011 xor 101 in binary, which is 110, or 6. Equal ends cancel out to 0.
    EXPECT_EQ(LocationSpotConnection::GetHashCode({3, 5}), 6);
    EXPECT_EQ(LocationSpotConnection::GetHashCode({5, 3}), 6);
    EXPECT_EQ(LocationSpotConnection::GetHashCode({4, 4}), 0);
    EXPECT_EQ(LocationSpotConnection::GetHashCode({0, 12}), 12);
}

} // namespace
