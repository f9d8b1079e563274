#pragma once

#include "engine/anim/AnimatorEvent.h"
#include "engine/scene/Component.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Animation parameters of a model: named bool, integer and trigger parameters addressed by the hash
// of their names. Setting a parameter that was never set before creates it. The animator keeps the
// last kEventCapacity sets in order (a ring, no allocation once its parameters exist), and how long
// ago each parameter was last set, which the renderer's procedural animation reads. The ring and the
// parameter list are made at the first set: most animators of a large board are never set.
class Animator final : public Component {
    SPOTFIGHT_COMPONENT(Animator)
public:
    static constexpr std::size_t kEventCapacity = 64;

    Animator() = default;

    // Authored: the name of the procedural animation set the renderer plays for this model.
    std::string controller;

    void VisitFields(FieldVisitor& v) override { v.Field("controller", controller); }

    // FNV-1a, 32 bits, of the UTF-8 bytes; stable across runs and platforms.
    static int StringToHash(std::string_view name);

    void SetBool(int id, bool value);
    void SetInteger(int id, int value);
    void SetTrigger(int id);
    void ResetTrigger(int id);

    bool GetBool(int id) const;
    int GetInteger(int id) const;
    // Whether the trigger is set and not yet consumed.
    bool GetTrigger(int id) const;
    // Clears a set trigger and tells whether it was set (the renderer consumes triggers this way).
    bool ConsumeTrigger(int id);
    bool HasParameter(int id) const;

    // Scaled seconds since the parameter was last set (a trigger: last fired); negative if never.
    double SecondsSinceSet(int id) const;

    // Sets recorded so far, oldest first; at most kEventCapacity of them.
    std::size_t EventCount() const { return eventCount_ < kEventCapacity ? eventCount_ : kEventCapacity; }
    const AnimatorEvent& Event(std::size_t index) const;
    // Every set ever made, also those that dropped out of the ring.
    std::size_t TotalEventCount() const { return eventCount_; }
    void ClearEvents() { eventCount_ = 0; }

private:
    struct Parameter {
        int id;
        AnimatorEvent::Kind kind;
        int value;
        double setAt;
    };
    Parameter* Find(int id);
    const Parameter* Find(int id) const;
    Parameter& Touch(int id, AnimatorEvent::Kind kind, int value);

    std::vector<Parameter> parameters_;
    std::unique_ptr<std::array<AnimatorEvent, kEventCapacity>> events_;
    std::size_t eventCount_ = 0;
};

} // namespace Engine
