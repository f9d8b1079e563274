/*
 * Checks how Content::ReadTemplate builds scene objects from JSON and what it reports when it
 * refuses some. Each test makes its JSON in memory and passes it on with a JsonReader, which
 * gathers the faults, and a Scene to build in. It then looks at the returned root or at the
 * reader's faults, whose text starts with the document name given to the reader.
 */
#include "content/TemplateParser.h"
#include "content/JsonReader.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = Content::JsonReader::Json;

// A chain of objects `depth` deep, the root counting as 1.
Json Chain(int depth) {
    // Built from the innermost object outwards: for a depth of 3, n3 comes first, is wrapped in n2
    // and then in n1. A depth of 1 skips the loop and gives a lone object.
    Json node = {{"name", "n" + std::to_string(depth)}};
    for (int level = depth - 1; level >= 1; --level)
        node = Json{{"name", "n" + std::to_string(level)}, {"children", Json::Array({std::move(node)})}};
    return node;
}

TEST(TemplateParser, NestingIsBoundedWithTheDeepestPlaceNamed) {
    Engine::Scene templates(false);
    Content::JsonReader fits("deep.json");
    Engine::GameObject* root = Content::ReadTemplate(Chain(Content::MaxTemplateDepth), fits, templates);
    ASSERT_NE(root, nullptr) << (fits.Faults().empty() ? "" : fits.Faults()[0].ToString());
    const Engine::Transform* t = &root->GetTransform();
    int depth = 1;
    // Each object has at most one child here, so following the first child passes through the
    // whole chain.
    for (; t->ChildCount() > 0; t = t->GetChild(0))
        ++depth;
    EXPECT_EQ(depth, Content::MaxTemplateDepth);

    Content::JsonReader tooDeep("deep.json");
    EXPECT_EQ(Content::ReadTemplate(Chain(Content::MaxTemplateDepth + 1), tooDeep, templates), nullptr);
    ASSERT_EQ(tooDeep.Faults().size(), 1u);
    // The object refused is one level past the limit, and it takes MaxTemplateDepth steps from the
    // root to reach it. With a limit of 2 the place would be children[0].children[0].
    std::string place;
    for (int level = 1; level <= Content::MaxTemplateDepth; ++level)
        place += (place.empty() ? "" : ".") + std::string("children[0]");
    EXPECT_EQ(tooDeep.Faults()[0].ToString(), "deep.json: " + place + ": objects are nested more than " +
                                                  std::to_string(Content::MaxTemplateDepth) + " deep");
}

} // namespace

namespace {

TEST(TemplateParser, ColourComponentsAreReadFromZeroToOne) {
    Engine::RegisterEngineComponents();
    struct Case {
        Json color;
        const char* fault; // none when the colour is read
    };
    // Both ends of the range, 0 and 1, are accepted. The first bad colour has three components out
    // of range, but only the first fault is compared, so it must name color[0].
    const Case cases[] = {
        {Json::Array({0, 0.5, 1}), nullptr},
        {Json::Array({0, 0, 0, 1}), nullptr},
        {Json::Array({1e20, -1, 2}),
         "deep.json: components[0].color[0]: expected a colour component from 0 to 1, "
         "found the number 1e+20"},
        {Json::Array({0, -0.001, 0}),
         "deep.json: components[0].color[1]: expected a colour component from 0 to 1, "
         "found the number -0.001"},
        {Json::Array({0, 0, 1.001}),
         "deep.json: components[0].color[2]: expected a colour component from 0 to 1, "
         "found the number 1.001"},
    };
    for (const Case& c : cases) {
        // A new scene and reader for each case, so no fault is carried over into the next count.
        Engine::Scene templates(false);
        Content::JsonReader reader("deep.json");
        const Json object = {{"name", "n"},
                             {"components", Json::Array({Json{{"type", "Image"}, {"color", c.color}}})}};
        Content::ReadTemplate(object, reader, templates);
        if (c.fault == nullptr) {
            EXPECT_EQ(reader.ErrorCount(), 0u) << c.color.Dump();
            continue;
        }
        ASSERT_GE(reader.Faults().size(), 1u) << c.color.Dump();
        EXPECT_EQ(reader.Faults()[0].ToString(), c.fault);
    }
}

} // namespace
