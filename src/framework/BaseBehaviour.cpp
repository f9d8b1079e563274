#include "framework/BaseBehaviour.h"

#include <algorithm>

namespace Vessik {

namespace {

// Resets every declared field that is not a number or a boolean.
class FieldScrubber final : public Engine::FieldVisitor {
public:
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, std::string& v) override { v.clear(); }
    void Field(std::string_view, glm::vec3& v) override { v = glm::vec3(0.0f); }
    void Field(std::string_view, glm::vec4& v) override { v = glm::vec4(0.0f); }
    void Field(std::string_view, Engine::Ref<Engine::GameObject>& v) override { v.Reset(); }
    void ComponentField(std::string_view, Engine::ComponentRefSlot& slot) override { slot.Set(nullptr); }
};

} // namespace

void BaseBehaviour::OnDestroyedHook() {
    if (_operations) {
        // A failing Dispose leaves at once; the set and the members stay as they are.
        OperationSet operations = *_operations;
        for (const auto& operation : operations)
            operation->Dispose();
        _operations->clear();
        _operations.reset();
    }
    FieldScrubber fields;
    VisitFields(fields);
    MemberScrubber members;
    ScrubMembers(members);
}

void BaseBehaviour::Forget(const std::weak_ptr<OperationSet>& operations, const Engine::IDisposable* key) {
    if (auto set = operations.lock())
        std::erase_if(*set, [key](const Engine::DisposableHandle& h) { return h.get() == key; });
}

} // namespace Vessik
