/*
 * Hands the engine's concrete component types to the component registry, one explicit Register
 * call per type. The list is written out by hand, so a type takes part only if its header is
 * included and its line is present.
 */
#include "engine/graphics/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/MotionRig.h"
#include "engine/camera/Camera.h"
#include "engine/graphics/LabelKeepOut.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EdgeBand.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

// A new engine component needs both an include and a line here. Collider itself is absent because
// it is abstract; its concrete shapes are registered instead.
void RegisterEngineComponents() {
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<MotionRig>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<LabelKeepOut>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<ParticleBurst>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<EdgeBand>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Text>();
}

} // namespace Engine
