/*
 * Makes components from their type names through one table of factories shared by the whole
 * program. A name has to be registered before Create can find it.
 */
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// The table is built on first use, so Register also works from another file's static initialisers,
// in whatever order they run.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& ComponentRegistry::Factories() {
    static std::map<std::string, Factory, std::less<>> factories;
    return factories;
}

void ComponentRegistry::Register(std::string_view typeName, Factory factory) {
    // Registering a name again replaces the earlier factory.
    Factories()[std::string(typeName)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    auto& factories = Factories();
    auto it = factories.find(typeName);
    return it == factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::IsRegistered(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

std::vector<std::string> ComponentRegistry::TypeNames() {
    std::vector<std::string> names;
    // The map is ordered, so names come out sorted, not in registration order.
    for (const auto& [name, factory] : Factories())
        names.push_back(name);
    return names;
}

} // namespace Engine
