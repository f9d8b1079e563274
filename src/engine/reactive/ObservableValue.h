#pragma once

#include "engine/reactive/IDisposable.h"
#include "engine/reactive/ReadOnlyObservableValue.h"

#include <concepts>
#include <stdexcept>
#include <utility>

namespace Engine {

// A value holder that tells its subscribers of changes. Setting an equal value tells nobody;
// a forced set always tells everyone. After Dispose it still stores values but calls nobody. A
// settled value keeps no subscribers and may not be set again.
template <class T>
class ObservableValue final : public ReadOnlyObservableValue<T>, public IDisposable {
public:
    ObservableValue() = default;
    explicit ObservableValue(T initial)
        : ReadOnlyObservableValue<T>(std::move(initial)) {}

    void SetValue(const T& value) {
        if constexpr (std::equality_comparable<T>) {
            if (this->value_ == value)
                return;
        }
        SetValueAndForceNotify(value);
    }

    void SetValueAndForceNotify(const T& value) {
        if (this->settled_)
            throw std::logic_error("An observable value was set after it was settled");
        this->value_ = value;
        if (this->disposed_ || !this->subscribers_)
            return;
        // Deliver a copy: a subscriber that sets the value again must not change what later
        // subscribers of this delivery receive.
        const T delivered = this->value_;
        this->subscribers_->Deliver(delivered);
    }

    const ReadOnlyObservableValue<T>& ReadOnly() const { return *this; }

    // The value is final from now on: its subscribers are let go, and later ones hear it once.
    void Settle() {
        this->settled_ = true;
        if (this->subscribers_)
            this->subscribers_->EndAll();
    }

    void Dispose() override {
        if (this->disposed_)
            return;
        this->disposed_ = true;
        if (this->subscribers_)
            this->subscribers_->EndAll();
    }
};

} // namespace Engine
