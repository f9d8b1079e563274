/*
 * Checks that an observable list and dictionary change their contents and tell the matching
 * observers about it. Observers write each change to a plain vector, which the tests then compare
 * with the calls made, so the order and number of reports count as well as their content.
 */
#include "engine/reactive/ObservableDictionary.h"
#include "engine/reactive/ObservableList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Spot {
    int id;
};

TEST(ObservableList, MembershipIsByIdentityAndChangesAreReported) {
    Spot a{1};
    Spot b{1}; // equal contents, another object
    // The elements are pointers, so lookup compares addresses: a and b stay distinct although both
    // hold 1.
    Engine::ObservableList<const Spot*> list;
    std::vector<std::size_t> added;
    std::vector<std::size_t> removed;
    auto onAdd =
        list.ObserveAdd([&](const Engine::CollectionChange<const Spot*>& c) { added.push_back(c.index); });
    auto onRemove = list.ObserveRemove(
        [&](const Engine::CollectionChange<const Spot*>& c) { removed.push_back(c.index); });

    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(list.ReadOnly().Contains(&b));
    EXPECT_TRUE(list.Remove(&b));
    EXPECT_FALSE(list.Contains(&b));
    EXPECT_TRUE(list.Contains(&a));
    EXPECT_FALSE(list.Remove(&b)); // absent: false, nobody told
    EXPECT_EQ(added, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(removed, (std::vector<std::size_t>{1}));
}

TEST(ObservableDictionary, AddSetRemoveReportTheirOwnKindOfChange) {
    Engine::ObservableDictionary<std::string, int> dictionary;
    std::vector<std::string> log;
    using Change = Engine::DictionaryChange<std::string, int>;
    auto a = dictionary.ObserveAdd(
        [&](const Change& c) { log.push_back("add " + c.key + std::to_string(c.value)); });
    auto r = dictionary.ObserveReplace(
        [&](const Change& c) { log.push_back("replace " + c.key + std::to_string(c.value)); });
    auto d = dictionary.ObserveRemove(
        [&](const Change& c) { log.push_back("remove " + c.key + std::to_string(c.value)); });

    dictionary.Add("x", 1);
    // The refused Add reports nothing: the log below goes straight from add x1 to replace x3.
    EXPECT_THROW(dictionary.Add("x", 2), std::invalid_argument);
    dictionary.Set("x", 3);
    dictionary.Set("y", 4); // a new key is an addition
    // A removal reports the value that was held, here 3 from the Set; the second Remove finds no
    // key and adds no entry.
    EXPECT_TRUE(dictionary.Remove("x"));
    EXPECT_FALSE(dictionary.Remove("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"add x1", "replace x3", "add y4", "remove x3"}));
    EXPECT_EQ(dictionary.Count(), 1u);
    EXPECT_TRUE(dictionary.ContainsKey("y"));
    EXPECT_EQ(dictionary.At("y"), 4);
}

} // namespace
