#pragma once

#include "content/JsonReader.h"

namespace Engine {
class GameObject;
class Scene;
} // namespace Engine

namespace Content {

// Template files describe a tree of scene objects:
//   {"name": "LocationSpotView", "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "active": true,
//    "components": [{"type": "LocationSpotView", "visitedMark": "VisitedMark"}, ...],
//    "children": [{"name": "VisitedMark", ...}]}
// Only "name" is required. Rotations are Euler angles in degrees. A component names its registered
// type and sets any of the fields its type declares; a field that refers to an object or a component
// holds the path of that object from the template's root ("" for the root, "Model/Label" below it).
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
//
// Objects may be nested at most MaxTemplateDepth deep, the root counting as 1.
//
// Builds the tree into `templates` and returns its root; returns null, with every fault reported to
// reader, when anything is wrong (the objects made are then destroyed).
inline constexpr int MaxTemplateDepth = 64;

Engine::GameObject* ReadTemplate(const JsonReader::Json& document, JsonReader& reader,
                                 Engine::Scene& templates);

} // namespace Content
