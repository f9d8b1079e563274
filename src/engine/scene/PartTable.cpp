#include "engine/scene/PartTable.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/ShownLater.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace Engine {

namespace {

// What the components of a template point at: the objects their references name (a component's own
// object for a reference to a component) and their authored texts, which may name a part.
class ReachCollector final : public FieldVisitor {
public:
    std::unordered_set<const GameObject*> objects;
    std::unordered_set<std::string> texts;
    // What ShownLater fields name, each with the object whose component holds the field.
    std::unordered_map<const GameObject*, const GameObject*> later;

    void Field(std::string_view, float&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, std::string& v) override { texts.insert(v); }
    void Field(std::string_view, glm::vec3&) override {}
    void Field(std::string_view, glm::vec4&) override {}
    void Field(std::string_view, Ref<GameObject>& v) override { objects.insert(v.Get()); }
    void ComponentField(std::string_view, ComponentRefSlot& slot) override {
        if (const Component* target = slot.Get())
            objects.insert(&target->GetGameObject());
    }
    void LaterField(std::string_view, ShownLater& v) override {
        // Named twice: kept as an object, as a holder is not sure to find it.
        if (!later.emplace(v.Target().Get(), holder_).second)
            objects.insert(v.Target().Get());
    }

    void Collect(const GameObject& object) {
        for (const auto& component : object.Components())
            if (component->IsAlive()) {
                holder_ = &object;
                component->VisitFields(*this);
            }
        for (const Transform* child : object.GetTransform().Children())
            if (child->Owner().IsAlive())
                Collect(child->Owner());
    }

    // Made only when first shown: hidden, named by a ShownLater of `holder`'s own and by nothing else.
    bool Defers(const GameObject& child, const GameObject& holder) const {
        const auto named = later.find(&child);
        return !child.ActiveSelf() && named != later.end() && named->second == &holder &&
               !objects.contains(&child) && !texts.contains(child.Name());
    }

private:
    const GameObject* holder_ = nullptr;
};

const GameObject& TopOf(const GameObject& object) {
    const Transform* t = &object.GetTransform();
    while (t->Parent() != nullptr)
        t = t->Parent();
    return t->Owner();
}

// The one live component of a childless object, if it can be kept without the object.
std::unique_ptr<Component> StillLook(const GameObject& object) {
    if (!object.GetTransform().Children().empty())
        return nullptr;
    const Component* only = nullptr;
    for (const auto& component : object.Components()) {
        if (!component->IsAlive())
            continue;
        if (only != nullptr)
            return nullptr;
        only = component.get();
    }
    return only != nullptr ? only->StillCopy() : nullptr;
}

} // namespace

glm::mat4 PartTable::Part::LocalToWorldMatrix(const Transform& holder) const {
    return holder.LocalToWorldMatrix() * localMatrix;
}

glm::vec3 PartTable::Part::Position(const Transform& holder) const {
    return glm::vec3(holder.LocalToWorldMatrix() * glm::vec4(localPosition, 1.0f));
}

glm::quat PartTable::Part::Rotation(const Transform& holder) const {
    return glm::normalize(holder.Rotation() * localRotation);
}

std::shared_ptr<const PartTable> PartTable::For(const GameObject& original) {
    ReachCollector reach;
    bool collected = false;
    auto table = std::make_shared<PartTable>();
    std::size_t objectsBefore = 0;
    for (const Transform* child : original.GetTransform().Children()) {
        const GameObject& object = child->Owner();
        if (!object.IsAlive())
            continue;
        std::unique_ptr<Component> look = StillLook(object);
        if ((look != nullptr || !object.ActiveSelf()) && !collected) {
            reach.Collect(TopOf(original));
            collected = true;
        }
        const bool deferred = table->deferred_ == nullptr && reach.Defers(object, original);
        if (deferred) {
            table->deferred_ = &object;
            table->deferredIndex_ = objectsBefore;
        }
        if (deferred || look == nullptr || reach.objects.contains(&object) ||
            reach.texts.contains(object.Name())) {
            ++objectsBefore;
            continue;
        }
        const Transform& t = object.GetTransform();
        Part part;
        part.name = object.Name();
        part.localPosition = t.LocalPosition();
        // As a copy's transform takes it: set again, so normalised again.
        part.localRotation = glm::normalize(t.LocalRotation());
        part.localScale = t.LocalScale();
        part.localMatrix = Transform::ComposeLocal(part.localPosition, part.localRotation, part.localScale);
        part.activeSelf = object.ActiveSelf();
        part.objectsBefore = objectsBefore;
        part.look = std::move(look);
        table->parts_.push_back(std::move(part));
        table->sources_.push_back(&object);
    }
    if (table->parts_.empty() && table->deferred_ == nullptr)
        return nullptr;
    return table;
}

bool PartTable::Holds(const GameObject& child) const {
    return std::find(sources_.begin(), sources_.end(), &child) != sources_.end();
}

} // namespace Engine
