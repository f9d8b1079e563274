// The window's placement as the save keeps it: what is read back, and what is refused.
#include "window/SavedPlacement.h"
#include "engine/store/MemoryKeyValueStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Desktop::SavedPlacement;

TEST(SavedPlacement, StoredUnderItsOwnKeyAndReadBackWhole) {
    Engine::MemoryKeyValueStore store;
    // A second key sits in the store so that the later check can show that saving the placement
    // leaves other entries alone.
    store.SetString("GameProfile", "{\"levelIndex\":3}");
    Platform::WindowPlacement placement;
    placement.position = glm::ivec2(-40, 25);
    placement.size = {900, 700};
    placement.fullscreen = true;
    SavedPlacement::Save(store, placement);
    // The exact text is pinned, key order included, so a change of format shows up here even when
    // Load could still read its own output.
    EXPECT_EQ(
        store.GetString("DesktopWindow"),
        std::optional<std::string>("{\"x\":-40,\"y\":25,\"width\":900,\"height\":700,\"fullscreen\":true}"));
    EXPECT_EQ(store.GetString("GameProfile"), std::optional<std::string>("{\"levelIndex\":3}"));
    const auto back = SavedPlacement::Load(store);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->position, placement.position);
    EXPECT_EQ(back->size, placement.size);
    EXPECT_TRUE(back->fullscreen);
}

TEST(SavedPlacement, WhatCannotBeUsedIsIgnored) {
    // hasPosition is looked at only when usable is true, so its value in the refused rows has no
    // effect.
    struct Case {
        std::string text;
        bool usable;
        bool hasPosition;
    };
    // The size decides whether anything is read at all: width 63, height 9000, the fraction 720.5
    // and the quoted "720" each refuse the whole text. A position needs both x and y; with x
    // alone, or with x at 1e99, it is dropped and the size still stands.
    const std::vector<Case> cases = {
        {"{\"width\":720,\"height\":1280}", true, false},
        {"{\"x\":10,\"y\":20,\"width\":720,\"height\":1280,\"fullscreen\":\"yes\"}", true, true},
        {"{\"x\":10,\"width\":720,\"height\":1280}", true, false},
        {"{\"x\":1e99,\"y\":0,\"width\":720,\"height\":1280}", true, false},
        {"{\"x\":10,\"y\":20,\"width\":63,\"height\":1280}", false, false},
        {"{\"width\":720,\"height\":9000}", false, false},
        {"{\"width\":720.5,\"height\":1280}", false, false},
        {"{\"width\":\"720\",\"height\":1280}", false, false},
        {"[720,1280]", false, false},
        {"{\"width\":720,", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto placement = SavedPlacement::Parse(c.text);
        ASSERT_EQ(placement.has_value(), c.usable);
        if (placement) {
            EXPECT_EQ(placement->position.has_value(), c.hasPosition);
            // This holds for the row with "yes" too: a fullscreen value of the wrong type reads as
            // false and does not refuse the placement.
            EXPECT_FALSE(placement->fullscreen);
        }
    }
    EXPECT_FALSE(SavedPlacement::Load(Engine::MemoryKeyValueStore()));
}

} // namespace
