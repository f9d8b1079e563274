/*
 * Keeps animation parameters in a list searched by name hash, beside a ring of the latest sets.
 * The setters go through Touch, which creates or updates the parameter, stamps it with the
 * runtime's frame and game time, and records an event. The getters check the kind last set, so
 * reading a parameter as another kind gives false or 0. ConsumeTrigger changes a value without
 * recording an event.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Runtime.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {
struct Stamp {
    long frame = 0;
    double gameTime = 0.0;
};
Stamp Now(const Runtime* runtime) {
    if (runtime == nullptr)
        return {};
    const auto& time = runtime->time;
    return {time.frameCount, time.gameTime};
}
} // namespace

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // A plain char may be signed; without the cast a byte above 127 would sign-extend and
        // change the hash between platforms.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

Animator::Parameter* Animator::Find(int id) {
    for (auto& p : parameters_)
        if (p.id == id)
            return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(int id) const {
    for (const auto& p : parameters_)
        if (p.id == id)
            return &p;
    return nullptr;
}

Animator::Parameter& Animator::Touch(int id, AnimatorEvent::Kind kind, int value) {
    const Stamp now = Now(FindRuntime());
    if (!events_) {
        events_ = std::make_unique<std::array<AnimatorEvent, kEventCapacity>>();
        parameters_.reserve(8);
    }
    Parameter* parameter = Find(id);
    if (parameter == nullptr) {
        parameters_.push_back(Parameter{id, kind, value, now.gameTime});
        parameter = &parameters_.back();
    }
    parameter->value = value;
    // A reset keeps the kind and the set time, so the parameter stays a trigger and
    // SecondsSinceSet still counts from its last firing.
    if (kind != AnimatorEvent::Kind::ResetTrigger) {
        parameter->kind = kind;
        parameter->setAt = now.gameTime;
    }
    (*events_)[eventCount_ % kEventCapacity] = AnimatorEvent{id, kind, value, now.frame, now.gameTime};
    ++eventCount_;
    return *parameter;
}

void Animator::SetBool(int id, bool value) {
    Touch(id, AnimatorEvent::Kind::Bool, value ? 1 : 0);
}
void Animator::SetInteger(int id, int value) {
    Touch(id, AnimatorEvent::Kind::Integer, value);
}
void Animator::SetTrigger(int id) {
    Touch(id, AnimatorEvent::Kind::Trigger, 1);
}

void Animator::ResetTrigger(int id) {
    Parameter* parameter = Find(id);
    // Without this check, resetting an unknown id would create a parameter of kind ResetTrigger,
    // which no Get method accepts.
    if (parameter == nullptr || parameter->kind != AnimatorEvent::Kind::Trigger)
        return;
    Touch(id, AnimatorEvent::Kind::ResetTrigger, 0);
}

bool Animator::GetBool(int id) const {
    const Parameter* p = Find(id);
    return p != nullptr && p->kind == AnimatorEvent::Kind::Bool && p->value != 0;
}

int Animator::GetInteger(int id) const {
    const Parameter* p = Find(id);
    return p != nullptr && p->kind == AnimatorEvent::Kind::Integer ? p->value : 0;
}

bool Animator::GetTrigger(int id) const {
    const Parameter* p = Find(id);
    return p != nullptr && p->kind == AnimatorEvent::Kind::Trigger && p->value != 0;
}

// Leaves the set time alone, so a consumed trigger still tells how long ago it fired.
bool Animator::ConsumeTrigger(int id) {
    Parameter* p = Find(id);
    if (p == nullptr || p->kind != AnimatorEvent::Kind::Trigger || p->value == 0)
        return false;
    p->value = 0;
    return true;
}

bool Animator::HasParameter(int id) const {
    return Find(id) != nullptr;
}

double Animator::SecondsSinceSet(int id) const {
    const Parameter* p = Find(id);
    if (p == nullptr)
        return -1.0;
    return Now(FindRuntime()).gameTime - p->setAt;
}

const AnimatorEvent& Animator::Event(std::size_t index) const {
    const std::size_t count = EventCount();
    if (index >= count)
        throw std::out_of_range("Animator::Event: index " + std::to_string(index) + " beyond the " +
                                std::to_string(count) + " events recorded");
    // The number of the oldest set kept: after 70 sets count is 64 and first is 6, so index 0
    // reads slot 6 and index 63 reads slot 69 % 64 = 5, the newest.
    const std::size_t first = eventCount_ - count;
    return (*events_)[(first + index) % kEventCapacity];
}

} // namespace Engine
