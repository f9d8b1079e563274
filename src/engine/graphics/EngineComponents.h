#pragma once

namespace Engine {

// Registers every component type of the engine with the component registry, so templates can name them.
void RegisterEngineComponents();

} // namespace Engine
