#include "engine/core/Runtime.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/reactive/Observable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ShownLater.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace {

using namespace Engine;

// Carries one number, which shows whether a copy kept its data and which of several markers a
// search found.
class Marker final : public Component {
    SPOTFIGHT_COMPONENT(Marker)
public:
    int value = 0;
    void VisitFields(FieldVisitor& v) override { v.Field("value", value); }
};

// A kind of component with kinds below it; the last puts its Component part after another base.
class Shape : public Component {};
class Square final : public Shape {
    SPOTFIGHT_COMPONENT(Square)
};
struct Tag {
    virtual ~Tag() = default;
    int tag = 7;
};
class TaggedShape final : public Tag, public Shape {
    SPOTFIGHT_COMPONENT(TaggedShape)
};

// Holds an object and a component from inside its own tree, and one of each from outside, so a
// copy has to treat the two pairs differently.
class Wiring final : public Component {
    SPOTFIGHT_COMPONENT(Wiring)
public:
    Ref<GameObject> inner;
    Ref<Marker> innerMarker;
    Ref<GameObject> outer;
    Ref<Marker> outerMarker;
    void VisitFields(FieldVisitor& v) override {
        v.Field("inner", inner);
        v.Field("innerMarker", innerMarker);
        v.Field("outer", outer);
        v.Field("outerMarker", outerMarker);
    }
};

struct TemplateStore : ::testing::Test {
    Runtime rt;
    // Declared after rt, so it is destroyed first, while the runtime still exists.
    Scene templates{false};
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    Marker* childMarker = nullptr;
    Wiring* wiring = nullptr;
    GameObject* outside = nullptr;
    Marker* outsideMarker = nullptr;

    // Only outside and its marker live in the runtime's scene; root and child belong to the
    // template scene. The references are set last, once everything they point to exists.
    void SetUp() override {
        outside = rt.scene.CreateGameObject("outside");
        outsideMarker = outside->AddComponent<Marker>();
        root = templates.CreateGameObject("root");
        root->GetTransform().SetLocalPosition({1, 2, 3});
        child = templates.CreateGameObject("child", &root->GetTransform());
        child->GetTransform().SetLocalPosition({0, 1, 0});
        childMarker = child->AddComponent<Marker>();
        childMarker->value = 7;
        wiring = root->AddComponent<Wiring>();
        wiring->inner = Ref<GameObject>(child);
        wiring->innerMarker = Ref<Marker>(childMarker);
        wiring->outer = Ref<GameObject>(outside);
        wiring->outerMarker = Ref<Marker>(outsideMarker);
    }
};

TEST_F(TemplateStore, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
    // Instantiate is given a component here and returns the matching component of the copy, but
    // the whole tree below its object is copied with it.
    Wiring* copy = rt.scene.Instantiate(*wiring);
    ASSERT_NE(copy, nullptr);
    GameObject& copyRoot = copy->GetGameObject();
    ASSERT_EQ(copyRoot.GetTransform().ChildCount(), 1u);
    GameObject& copyChild = copyRoot.GetTransform().GetChild(0)->Owner();

    EXPECT_EQ(copy->inner.Get(), &copyChild);
    EXPECT_NE(copy->inner.Get(), child);
    ASSERT_NE(copy->innerMarker.Get(), nullptr);
    // Going through the owner shows that the reference leads to the copied child's own marker and
    // not the template's.
    EXPECT_EQ(&copy->innerMarker->GetGameObject(), &copyChild);
    EXPECT_EQ(copy->innerMarker->value, 7);
    EXPECT_EQ(copy->outer.Get(), outside);
    EXPECT_EQ(copy->outerMarker.Get(), outsideMarker);
    // The template itself is untouched.
    EXPECT_EQ(wiring->inner.Get(), child);
}

TEST_F(TemplateStore, InstantiateWithAndWithoutPlacement) {
    GameObject* parent = rt.scene.CreateGameObject("parent");
    parent->GetTransform().SetPosition({100, 0, 0});

    GameObject* free = rt.scene.Instantiate(*root);
    EXPECT_EQ(free->GetTransform().Parent(), nullptr);
    EXPECT_EQ(free->GetTransform().Position(), glm::vec3(1, 2, 3));

    GameObject* under = rt.scene.Instantiate(*root, &parent->GetTransform());
    EXPECT_EQ(under->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(under->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // The local position is kept, so the parent's 100 is added: 100 + 1 = 101.
    EXPECT_EQ(under->GetTransform().Position(), glm::vec3(101, 2, 3));

    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Position and rotation are meant in world space even with a parent given: x ends at 5, not
    // 105.
    GameObject* placed = rt.scene.Instantiate(*root, glm::vec3(5, 0, 5), turn, &parent->GetTransform());
    const glm::vec3 position = placed->GetTransform().Position();
    EXPECT_NEAR(position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(position.z, 5.0f, 1e-5f);
    // The child keeps its local offset under the placed copy.
    const glm::vec3 childPosition = placed->GetTransform().GetChild(0)->Position();
    // A turn about the vertical axis leaves the child's upward offset as it was: 0 + 1 = 1.
    EXPECT_NEAR(childPosition.y, 1.0f, 1e-5f);
}

TEST_F(TemplateStore, GetComponentInChildrenSearchesDepthFirstInSiblingOrder) {
    // root -> [a -> [a1(Marker 1)], b(Marker 2)]: depth first finds a1 before b.
    GameObject* top = rt.scene.CreateGameObject("top");
    GameObject* a = rt.scene.CreateGameObject("a", &top->GetTransform());
    GameObject* a1 = rt.scene.CreateGameObject("a1", &a->GetTransform());
    GameObject* b = rt.scene.CreateGameObject("b", &top->GetTransform());
    a1->AddComponent<Marker>()->value = 1;
    b->AddComponent<Marker>()->value = 2;
    ASSERT_NE(top->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(top->GetComponentInChildren<Marker>()->value, 1);
    // Added last, and still found first, because the search starts at the object itself.
    top->AddComponent<Marker>()->value = 3;
    EXPECT_EQ(top->GetComponentInChildren<Marker>()->value, 3); // its own comes first
}

// Asked again and again, as every frame asks: the remembered answers are the first ones.
TEST_F(TemplateStore, GetComponentFindsAKindByItsBaseTypeTimeAfterTime) {
    GameObject* square = rt.scene.CreateGameObject("square");
    square->AddComponent<Marker>();
    Square* own = square->AddComponent<Square>();
    GameObject* tagged = rt.scene.CreateGameObject("tagged");
    TaggedShape* taggedOwn = tagged->AddComponent<TaggedShape>();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(square->GetComponent<Shape>(), own);
        EXPECT_EQ(square->GetComponent<Square>(), own);
        EXPECT_EQ(square->GetComponent<TaggedShape>(), nullptr);
        EXPECT_EQ(tagged->GetComponent<Shape>(), taggedOwn);
        ASSERT_EQ(tagged->GetComponent<TaggedShape>(), taggedOwn);
        EXPECT_EQ(tagged->GetComponent<TaggedShape>()->tag, 7);
        EXPECT_EQ(tagged->GetComponent<Square>(), nullptr);
        EXPECT_EQ(tagged->GetComponent<Marker>(), nullptr);
    }
}

TEST_F(TemplateStore, DestroyedObjectReadsAsGoneAtOnceAndIsFreedAtTheEndOfTheFrame) {
    GameObject* copy = rt.scene.Instantiate(*root);
    Ref<GameObject> handle(copy);
    Ref<Marker> marker(copy->GetComponentInChildren<Marker>());
    // Taken while the copy is alive, so its flag can still be read after the copy's memory is
    // gone.
    const auto token = copy->LivenessToken();
    ASSERT_TRUE(handle && marker);
    Object::Destroy(copy);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(marker);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(Object::Exists(copy)); // memory still valid until the frame ends
    // Counted after Destroy and unchanged by the step, so an object leaves the count when
    // destroyed, not when freed.
    const std::size_t before = rt.scene.LiveObjectCount();
    rt.Step(1.0 / 60.0);
    EXPECT_EQ(rt.scene.LiveObjectCount(), before);
    EXPECT_FALSE(token->alive);
    // Destroying twice, or destroying null, is ignored.
    Object::Destroy(static_cast<Object*>(nullptr));
    Object::Destroy(marker.Get());
}

std::vector<std::string> LiveNames(const Scene& scene) {
    std::vector<std::string> names;
    scene.ForEachLiveObject([&](GameObject& object) { names.push_back(object.Name()); });
    return names;
}

// Frames free what was destroyed and keep the rest in creation order, whether or not the freed places
// are closed up (more than half of them frees close them), with objects made later after them. A
// component destroyed alone leaves its object's others; one whose object goes in the same frame
// goes with it. A destroyed child keeps its local placement.
TEST(SceneFreeing, WhatIsLeftKeepsItsCreationOrderAndItsComponents) {
    Runtime rt;
    std::vector<GameObject*> made;
    for (int i = 0; i < 8; ++i)
        made.push_back(rt.scene.CreateGameObject(std::to_string(i)));
    Marker* kept = made[0]->AddComponent<Marker>();
    Marker* dropped = made[0]->AddComponent<Marker>();
    Object::Destroy(dropped);
    Object::Destroy(made[1]->AddComponent<Marker>());
    Object::Destroy(made[1]);
    Object::Destroy(made[3]);
    rt.Step(1.0 / 60.0);
    EXPECT_EQ(LiveNames(rt.scene), (std::vector<std::string>{"0", "2", "4", "5", "6", "7"}));
    ASSERT_EQ(made[0]->Components().size(), 1u);
    EXPECT_EQ(made[0]->Components()[0].get(), kept);
    GameObject* child = rt.scene.CreateGameObject("child", &made[5]->GetTransform());
    made[5]->GetTransform().SetLocalPosition({10, 0, 0});
    child->GetTransform().SetLocalPosition({1, 2, 3});
    Object::Destroy(made[4]);
    Object::Destroy(made[5]);
    EXPECT_EQ(child->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(child->GetTransform().Parent(), nullptr);
    rt.Step(1.0 / 60.0);
    rt.scene.CreateGameObject("8");
    EXPECT_EQ(LiveNames(rt.scene), (std::vector<std::string>{"0", "2", "6", "7", "8"}));
    EXPECT_EQ(rt.scene.LiveObjectCount(), 5u);
    ASSERT_EQ(rt.scene.Roots().size(), 5u);
    EXPECT_EQ(rt.scene.Roots().back()->Name(), "8");
}

std::vector<std::string> DrawnNames(const Scene& scene) {
    std::vector<std::string> names;
    scene.ForEachDrawnObject([&](GameObject& object) { names.push_back(object.Name()); });
    return names;
}

// The objects the renderer visits are those with a drawn component, in creation order, however the
// drawn components come and go; a template store keeps no such list.
TEST(SceneFreeing, DrawnObjectsAreKeptInCreationOrderAsTheirDrawnPartsComeAndGo) {
    Runtime rt;
    std::vector<GameObject*> made;
    for (int i = 0; i < 7; ++i)
        made.push_back(rt.scene.CreateGameObject(std::to_string(i)));
    made[4]->AddComponent<MeshRenderer>();
    made[1]->AddComponent<MeshRenderer>(); // an older object slots in before
    MeshRenderer* second = made[1]->AddComponent<MeshRenderer>();
    made[2]->AddComponent<Marker>();
    EXPECT_EQ(DrawnNames(rt.scene), (std::vector<std::string>{"1", "4"}));
    Object::Destroy(second);
    rt.Step(1.0 / 60.0);
    EXPECT_EQ(DrawnNames(rt.scene), (std::vector<std::string>{"1", "4"})) << "one drawn part is left";
    Object::Destroy(made[1]->Components()[0].get());
    Object::Destroy(made[0]);
    Object::Destroy(made[2]);
    Object::Destroy(made[3]);
    Object::Destroy(made[6]);
    rt.Step(1.0 / 60.0); // more than half the places freed: both lists close up
    EXPECT_EQ(DrawnNames(rt.scene), (std::vector<std::string>{"4"}));
    made[5]->AddComponent<MeshRenderer>();
    made[1]->AddComponent<MeshRenderer>();
    EXPECT_EQ(DrawnNames(rt.scene), (std::vector<std::string>{"1", "4", "5"}));
    Object::Destroy(made[4]);
    EXPECT_EQ(DrawnNames(rt.scene), (std::vector<std::string>{"1", "5"}));
    Scene templates{false};
    templates.CreateGameObject("template")->AddComponent<MeshRenderer>();
    EXPECT_TRUE(DrawnNames(templates).empty());
}

// Names a part by an authored text and points at another.
class Namer final : public Component {
    SPOTFIGHT_COMPONENT(Namer)
public:
    std::string part;
    Ref<GameObject> target;
    void VisitFields(FieldVisitor& v) override {
        v.Field("part", part);
        v.Field("target", target);
    }
};

// Shows a hidden child of its own when asked.
class Revealer final : public Component {
    SPOTFIGHT_COMPONENT(Revealer)
public:
    ShownLater mark;
    void VisitFields(FieldVisitor& v) override { v.LaterField("mark", mark); }
};

std::vector<std::string> ChildNames(const GameObject& object) {
    std::vector<std::string> names;
    for (const Transform* child : object.GetTransform().Children())
        names.push_back(child->Owner().Name());
    return names;
}

std::vector<std::string> PartNames(const GameObject& object) {
    std::vector<std::string> names;
    if (const PartTable* parts = object.Parts())
        for (const PartTable::Part& part : parts->Parts())
            names.push_back(part.name + "@" + std::to_string(part.objectsBefore));
    return names;
}

// A copy in a running scene keeps, in its table, the template's childless look-only children that no
// reference and no text of the template names; each reads, to the bit, where its object would stand.
// What a reference or a text names, what has children or behaviour, stays an object, and a store
// keeps every object.
TEST(TemplateParts, OnlyUnreachedLookOnlyLeavesStayInTheTableAndStandWhereTheirObjectsWould) {
    Runtime rt;
    Scene templates{false};
    GameObject* root = templates.CreateGameObject("root");
    root->GetTransform().SetLocalPosition({1.5f, 2, 3});
    root->GetTransform().SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0.3f, 1, 0)));
    root->GetTransform().SetLocalScale({1, 1, 2.5f});
    auto leaf = [&](const char* name, GameObject* parent) {
        GameObject* object = templates.CreateGameObject(name, &parent->GetTransform());
        object->GetTransform().SetLocalPosition({0.25f, 0.1f, -0.3f});
        object->GetTransform().SetLocalRotation(glm::angleAxis(1.3f, glm::vec3(1, 0, 0.2f)));
        object->GetTransform().SetLocalScale({0.95f, 0.5f, 0.06f});
        object->AddComponent<MeshRenderer>()->color = glm::vec4(0.5f, 0.25f, 1, 1);
        return object;
    };
    leaf("plain", root);
    leaf("named", root);
    GameObject* referenced = leaf("referenced", root);
    leaf("hidden", root)->SetActive(false);
    leaf("busy", root)->AddComponent<Marker>();
    GameObject* branch = leaf("branch", root);
    leaf("twig", branch);
    Namer* namer = root->AddComponent<Namer>();
    namer->part = "named";
    namer->target = Ref<GameObject>(referenced);

    GameObject* copy = rt.scene.Instantiate(*root);
    EXPECT_EQ(ChildNames(*copy), (std::vector<std::string>{"named", "referenced", "busy", "branch"}));
    EXPECT_EQ(PartNames(*copy), (std::vector<std::string>{"plain@0", "hidden@2"}));
    const GameObject& copiedBranch = copy->GetTransform().GetChild(3)->Owner();
    EXPECT_EQ(PartNames(copiedBranch), (std::vector<std::string>{"twig@0"}));
    EXPECT_EQ(DrawnNames(rt.scene),
              (std::vector<std::string>{"root", "named", "referenced", "busy", "branch"}));

    Scene store{false};
    GameObject* whole = store.Instantiate(*root);
    ASSERT_EQ(ChildNames(*whole).size(), 6u);
    EXPECT_EQ(whole->Parts(), nullptr);
    EXPECT_EQ(root->Parts(), nullptr) << "a template shows no parts: it keeps every child";
    const Transform& plainObject = whole->GetTransform().GetChild(0)->Owner().GetTransform();
    const PartTable::Part& plain = copy->Parts()->Parts()[0];
    EXPECT_EQ(plain.LocalToWorldMatrix(copy->GetTransform()), plainObject.LocalToWorldMatrix());
    EXPECT_EQ(plain.Position(copy->GetTransform()), plainObject.Position());
    EXPECT_EQ(plain.Rotation(copy->GetTransform()), plainObject.Rotation());
    EXPECT_EQ(plain.localScale, plainObject.LocalScale());
    EXPECT_EQ(plain.Look<MeshRenderer>()->color, glm::vec4(0.5f, 0.25f, 1, 1));
    EXPECT_FALSE(copy->Parts()->Parts()[1].activeSelf);

    // A copy of the copy keeps the same parts; destroyed, holders leave the drawn list.
    GameObject* again = rt.scene.Instantiate(*copy);
    EXPECT_EQ(again->Parts(), copy->Parts());
    EXPECT_EQ(ChildNames(*again), ChildNames(*copy));
    Object::Destroy(copy);
    Object::Destroy(again);
    EXPECT_TRUE(DrawnNames(rt.scene).empty());
}

// A hidden child named only by a ShownLater of its holder is not made by a copy in a running scene;
// shown, it is made where the template had it among the children, with the scale written meanwhile,
// standing where a copy that made it at once would. One a plain reference names too stays an object.
TEST(TemplateParts, AHiddenChildNamedByAShownLaterIsMadeWhenFirstShown) {
    Runtime rt;
    Scene templates{false};
    GameObject* root = templates.CreateGameObject("root");
    root->GetTransform().SetLocalPosition({1.5f, 2, 3});
    root->GetTransform().SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0.3f, 1, 0)));
    auto child = [&](const char* name, GameObject* parent) {
        GameObject* object = templates.CreateGameObject(name, &parent->GetTransform());
        object->GetTransform().SetLocalPosition({0.25f, 0.1f, -0.3f});
        object->GetTransform().SetLocalRotation(glm::angleAxis(1.3f, glm::vec3(1, 0, 0.2f)));
        object->AddComponent<MeshRenderer>();
        return object;
    };
    child("plain", root);
    GameObject* mark = templates.CreateGameObject("mark", &root->GetTransform());
    mark->GetTransform().SetLocalPosition({0, 0.5f, 0});
    mark->SetActive(false);
    child("twig", mark);
    GameObject* kept = child("kept", root);
    kept->SetActive(false);
    root->AddComponent<Revealer>()->mark.Target() = Ref<GameObject>(mark);
    root->AddComponent<Namer>()->target = Ref<GameObject>(kept);

    GameObject* copy = rt.scene.Instantiate(*root);
    ShownLater& later = copy->GetComponent<Revealer>()->mark;
    EXPECT_EQ(ChildNames(*copy), (std::vector<std::string>{"kept"}));
    later.SetActive(*copy, false);
    EXPECT_TRUE(later.Pending(*copy)) << "hiding what is not made makes nothing";
    EXPECT_EQ(later.Made(*copy), nullptr);
    later.SetLocalScale(*copy, {1, 1, 0.25f});
    EXPECT_EQ(later.LocalScale(*copy), glm::vec3(1, 1, 0.25f));
    EXPECT_EQ(ShownLater::PendingOn(*copy), &later);

    later.SetActive(*copy, true);
    GameObject* made = later.Made(*copy);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ShownLater::PendingOn(*copy), nullptr);
    EXPECT_EQ(ChildNames(*copy), (std::vector<std::string>{"mark", "kept"}));
    EXPECT_TRUE(made->ActiveSelf());
    EXPECT_EQ(made->GetTransform().LocalScale(), glm::vec3(1, 1, 0.25f));
    EXPECT_EQ(PartNames(*made), (std::vector<std::string>{"twig@0"}));

    Scene store{false};
    const GameObject* whole = store.Instantiate(*root);
    ASSERT_EQ(ChildNames(*whole).size(), 3u);
    const Transform& eager = whole->GetTransform().GetChild(1)->Owner().GetTransform();
    EXPECT_EQ(made->GetTransform().Position(), eager.Position());
    EXPECT_EQ(made->GetTransform().Rotation(), eager.Rotation());
    EXPECT_FALSE(mark->ActiveSelf()) << "the template's child is left as it was";
}

TEST_F(TemplateStore, DestroyingInsideAnEventDeliveryIsSafe) {
    // Three objects each hear the per-frame stream; the first destroys itself and the second.
    GameObject* first = rt.scene.Instantiate(*root);
    GameObject* second = rt.scene.Instantiate(*root);
    GameObject* third = rt.scene.Instantiate(*root);
    int firstCalls = 0, secondCalls = 0, thirdCalls = 0;
    // AddTo ties the subscription to an object, and destroying that object ends it. Here that
    // happens while the stream is still calling its listeners.
    AddTo(Observable::EveryUpdate([&] {
              ++firstCalls;
              Object::Destroy(first);
              Object::Destroy(second);
          }),
          *first);
    AddTo(Observable::EveryUpdate([&] { ++secondCalls; }), *second);
    AddTo(Observable::EveryUpdate([&] { ++thirdCalls; }), *third);
    rt.StepFrames(3, 1.0 / 60.0);
    EXPECT_EQ(firstCalls, 1);
    // The second listener's turn would have come later in the same delivery, but its object was
    // destroyed before that, so it is not called even once.
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(thirdCalls, 3);
}

} // namespace
