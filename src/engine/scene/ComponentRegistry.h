#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Component types by name, so authored templates can name the components they carry.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static void Register(std::string_view typeName, Factory factory);

    template <class T>
    static void Register() {
        Register(T::StaticTypeName(), [] { return std::make_unique<T>(); });
    }

    // Null when no type of that name is registered.
    static std::unique_ptr<Component> Create(std::string_view typeName);
    static bool IsRegistered(std::string_view typeName);
    static std::vector<std::string> TypeNames();

private:
    static std::map<std::string, Factory, std::less<>>& Factories();
};

} // namespace Engine
