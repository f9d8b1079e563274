#pragma once

#include "engine/scene/Component.h"

#include <array>
#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace Engine {

// The component as a T, or null when it is not one (the answer dynamic_cast gives). Lookups by type run
// every frame, and dynamic_cast compares type names on every miss; the answer for each dynamic type
// met is kept per T, so a repeated lookup compares type addresses only. Types past the table's size
// are answered by dynamic_cast each time.
template <class T, class C>
requires std::is_base_of_v<Component, std::remove_const_t<C>> T* ComponentCast(C* component) {
    struct Answer {
        const std::type_info* type;
        bool isT;
    };
    static thread_local std::array<Answer, 32> answers{};
    static thread_local std::size_t known = 0;
    const std::type_info* type = &typeid(*component);
    for (std::size_t i = 0; i < known; ++i)
        if (answers[i].type == type)
            return answers[i].isT ? static_cast<T*>(component) : nullptr;
    T* typed = dynamic_cast<T*>(component);
    if (known < answers.size())
        answers[known++] = {type, typed != nullptr};
    return typed;
}

} // namespace Engine
