#pragma once

#include "engine/reactive/IDisposable.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class... Args>
class SubscriberList;

// One subscriber's action, held in place by value, with the bookkeeping its list keeps beside it.
//
// An action of up to kInline bytes (a lambda capturing a few pointers, a std::function) lives inside;
// a larger one is boxed on the heap. Each action type has its own table of functions, and the one
// that delivers walks on over the following subscribers of the same table with the action's call
// inlined: a list of subscribers of one type is delivered without an indirect call per subscriber.
template <class... Args>
class Subscriber {
public:
    static constexpr std::size_t kInline = 32;

    Subscriber() = default;

    // An empty std::function (or a null function pointer) makes a subscriber that is never called.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Subscriber> &&
             std::is_invocable_v<std::decay_t<F>&, const Args&...>)
        Subscriber(F&& action) { // NOLINT: built from any action, as std::function is
        using Action = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const Action&>) {
            if (!static_cast<bool>(action))
                return;
        }
        if constexpr (kFitsInline<Action>)
            Emplace<Action>(std::forward<F>(action));
        else
            Emplace<Boxed<Action>>(Boxed<Action>{std::make_unique<Action>(std::forward<F>(action))});
    }

    Subscriber(Subscriber&& other) noexcept { TakeFrom(other); }
    Subscriber& operator=(Subscriber&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;
    ~Subscriber() {
        if (ops_->destroy)
            Reset();
    }

    explicit operator bool() const { return ops_->call != nullptr; }

private:
    friend class SubscriberList<Args...>;

    // Delivers to `first` and the subscribers after it that share its table, up to `last`; returns
    // the first one it did not reach.
    using Run = Subscriber* (*)(Subscriber* first, Subscriber* last, const Args&... args);

    struct Family;
    // An action copied and dropped by its bytes has no relocate and no destroy.
    struct Ops {
        Run run;
        void (*call)(Subscriber& self, const Args&... args);
        void (*relocate)(Subscriber& from, Subscriber& to) noexcept;
        void (*destroy)(Subscriber& self) noexcept;
        const Family* family;
    };
    // The same action's tables for its three states: plain (heard by run), counted (deliveries left
    // to skip or take) and ended (never heard again; held until its list releases it).
    struct Family {
        Ops plain;
        Ops counted;
        Ops ended;
    };

    template <class Action>
    static constexpr bool
        kFitsInline = sizeof(Action) <= kInline &&
                      alignof(Action) <= alignof(void*) && std::is_nothrow_move_constructible_v<Action>;

    template <class Action>
    struct Boxed {
        std::unique_ptr<Action> action;
        void operator()(const Args&... args) const { (*action)(args...); }
    };

    template <class Action>
    Action& As() {
        return *std::launder(reinterpret_cast<Action*>(storage_));
    }

    template <class Action>
    static Subscriber* RunPlain(Subscriber* first, Subscriber* last, const Args&... args) {
        // Read again after each call: an action may end the ones after it.
        do {
            first->template As<Action>()(args...);
            ++first;
        } while (first != last && first->ops_ == &FamilyOf<Action>().plain);
        return first;
    }

    // Reaches nobody: the list's first subscriber is not plain, and the list delivers the general way.
    static Subscriber* RunNone(Subscriber* first, Subscriber*, const Args&...) { return first; }

    // Counted and ended subscribers go back to their list, one at a time.
    static Subscriber* RunSpecial(Subscriber* first, Subscriber*, const Args&... args) {
        first->HearSpecial(args...);
        return first + 1;
    }

    template <class Action>
    static void Call(Subscriber& self, const Args&... args) {
        self.As<Action>()(args...);
    }
    template <class Action>
    static void Relocate(Subscriber& from, Subscriber& to) noexcept {
        ::new (static_cast<void*>(to.storage_)) Action(std::move(from.As<Action>()));
        from.As<Action>().~Action();
    }
    template <class Action>
    static void Destroy(Subscriber& self) noexcept {
        self.As<Action>().~Action();
    }

    template <class Action>
    static constexpr auto kRelocate = std::is_trivially_copyable_v<Action> ? nullptr : &Relocate<Action>;
    template <class Action>
    static constexpr auto kDestroy = std::is_trivially_destructible_v<Action> ? nullptr : &Destroy<Action>;

    template <class Action>
    static const Family& FamilyOf() {
        static constexpr Family family{
            {&RunPlain<Action>, &Call<Action>, kRelocate<Action>, kDestroy<Action>, &family},
            {&RunSpecial, &Call<Action>, kRelocate<Action>, kDestroy<Action>, &family},
            {&RunSpecial, &Call<Action>, kRelocate<Action>, kDestroy<Action>, &family}};
        return family;
    }

    // An empty action: heard by nobody, though its deliveries are still counted.
    static const Family& EmptyFamily() {
        static constexpr Family family{{&RunSpecial, nullptr, nullptr, nullptr, &family},
                                       {&RunSpecial, nullptr, nullptr, nullptr, &family},
                                       {&RunSpecial, nullptr, nullptr, nullptr, &family}};
        return family;
    }
    static const Ops* Empty() { return &EmptyFamily().counted; }

    template <class Action, class F>
    void Emplace(F&& action) {
        ::new (static_cast<void*>(storage_)) Action(std::forward<F>(action));
        ops_ = &FamilyOf<Action>().plain;
    }

    void TakeFrom(Subscriber& other) noexcept {
        if (other.ops_->relocate)
            other.ops_->relocate(other, *this);
        else
            std::memcpy(storage_, other.storage_, kInline);
        ops_ = other.ops_;
        other.ops_ = Empty();
        handle_ = std::move(other.handle_);
        skip_ = other.skip_;
        take_ = other.take_;
    }

    // Destroying an action may run subscriber code (its captures' destructors); the subscriber is
    // empty by then.
    void Reset() noexcept {
        const Ops* ops = ops_;
        ops_ = Empty();
        if (ops->destroy)
            ops->destroy(*this);
    }

    // Defined by the list.
    void HearSpecial(const Args&... args);

    // What a delivery may call for this subscriber without reading its table: its typed run, or for
    // a counted, ended or empty one, nothing.
    Run DirectRun() const { return ops_->run == &RunSpecial ? &RunNone : ops_->run; }

    // Ended and its action let go (what every ended subscriber is once its list has settled).
    bool Released() const { return ops_ == &EmptyFamily().ended; }
    // Destroys the action of an ended subscriber, which stays ended.
    void ReleaseEnded() noexcept {
        const Ops* ops = ops_;
        ops_ = &EmptyFamily().ended;
        if (ops->destroy)
            ops->destroy(*this);
    }

    // Zeroed, so an action copied by its bytes copies no indeterminate ones.
    alignas(void*) unsigned char storage_[kInline]{};
    // The action's table for the state it is in.
    const Ops* ops_ = Empty();
    // Set by the list: the subscription's handle, and deliveries to ignore and to take (0 = no limit).
    std::shared_ptr<IDisposable> handle_;
    int skip_ = 0;
    int take_ = 0;
};

} // namespace Engine
