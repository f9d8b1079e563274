#pragma once

namespace Vessik::Reactive {

// The arguments of one notification of a ReactiveEvent of two to four arguments, copied by value.
template <class... T>
struct ReactiveEventEntry;

template <class T1, class T2>
struct ReactiveEventEntry<T1, T2> {
    T1 arg1{};
    T2 arg2{};

    template <class Action>
    void Apply(const Action& action) const {
        action(arg1, arg2);
    }
};

template <class T1, class T2, class T3>
struct ReactiveEventEntry<T1, T2, T3> {
    T1 arg1{};
    T2 arg2{};
    T3 arg3{};

    template <class Action>
    void Apply(const Action& action) const {
        action(arg1, arg2, arg3);
    }
};

template <class T1, class T2, class T3, class T4>
struct ReactiveEventEntry<T1, T2, T3, T4> {
    T1 arg1{};
    T2 arg2{};
    T3 arg3{};
    T4 arg4{};

    template <class Action>
    void Apply(const Action& action) const {
        action(arg1, arg2, arg3, arg4);
    }
};

} // namespace Vessik::Reactive
