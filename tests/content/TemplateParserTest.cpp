/*
 * Checks the nesting limit of ReadTemplate from both sides: a chain of exactly MaxTemplateDepth
 * objects must load whole, and one object more must give no template and a single fault that names
 * the deepest place.
 */
#include "content/TemplateParser.h"
#include "content/JsonReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = Content::JsonReader::Json;

// A chain of objects `depth` deep, the root counting as 1.
Json Chain(int depth) {
    // Built from the inside out: Chain(3) starts with n3, wraps it in n2 and then in n1, the root.
    Json node = {{"name", "n" + std::to_string(depth)}};
    for (int level = depth - 1; level >= 1; --level)
        node = Json{{"name", "n" + std::to_string(level)}, {"children", Json::array({std::move(node)})}};
    return node;
}

TEST(TemplateParser, NestingIsBoundedWithTheDeepestPlaceNamed) {
    Engine::Scene templates(false);
    Content::JsonReader fits("deep.json");
    Engine::GameObject* root = Content::ReadTemplate(Chain(Content::MaxTemplateDepth), fits, templates);
    ASSERT_NE(root, nullptr) << (fits.Faults().empty() ? "" : fits.Faults()[0].ToString());
    const Engine::Transform* t = &root->GetTransform();
    int depth = 1;
    // Every object in the chain has at most one child, so following the first child visits them
    // all.
    for (; t->ChildCount() > 0; t = t->GetChild(0))
        ++depth;
    EXPECT_EQ(depth, Content::MaxTemplateDepth);

    Content::JsonReader tooDeep("deep.json");
    EXPECT_EQ(Content::ReadTemplate(Chain(Content::MaxTemplateDepth + 1), tooDeep, templates), nullptr);
    ASSERT_EQ(tooDeep.Faults().size(), 1u);
    std::string place;
    // The root has no part in the path, so the first object too deep has MaxTemplateDepth parts:
    // with a limit of 3, the fourth object would be at children[0].children[0].children[0].
    for (int level = 1; level <= Content::MaxTemplateDepth; ++level)
        place += (place.empty() ? "" : ".") + std::string("children[0]");
    EXPECT_EQ(tooDeep.Faults()[0].ToString(), "deep.json: " + place + ": objects are nested more than " +
                                                  std::to_string(Content::MaxTemplateDepth) + " deep");
}

} // namespace
