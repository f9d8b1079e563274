#pragma once

#include "engine/scene/Object.h"

#include <memory>

namespace Engine {

// A non-owning handle to an engine object with the liveness test: once the object is destroyed the
// handle reads as gone, and Get() returns null, even before the memory is freed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
        : object_(object)
        , liveness_(object ? object->LivenessToken() : nullptr) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(other.Get()) {}

    bool IsAlive() const { return object_ != nullptr && liveness_ && liveness_->alive; }
    explicit operator bool() const { return IsAlive(); }

    T* Get() const { return IsAlive() ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // What the handle tests; null for a handle made from null.
    const std::shared_ptr<const Liveness>& Token() const { return liveness_; }

    // The address the handle was made from, alive or not (for identity comparisons only).
    T* Address() const { return object_; }

    void Reset() {
        object_ = nullptr;
        liveness_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.object_ == b.object_; }

private:
    T* object_ = nullptr;
    std::shared_ptr<const Liveness> liveness_;
};

} // namespace Engine
