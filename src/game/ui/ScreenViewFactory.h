#pragma once

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <string_view>

namespace Game {

// Copies a screen template as the last child of the user-interface root and finds its view. A later
// sibling draws over an earlier one, so the order of creation is the drawing order.
class ScreenViewFactory {
public:
    template <class View>
    static View* Create(const Engine::GameObject* original, Engine::Transform* uiRoot) {
        if (original == nullptr) {
            Engine::Log::ErrorFormat("{0}: the content provider has no template for this screen",
                                     View::StaticTypeName());
            return nullptr;
        }
        Engine::GameObject* copy = Engine::Runtime::Current().scene.Instantiate(*original, uiRoot);
        if (copy == nullptr)
            return nullptr;
        copy->GetTransform().SetAsLastSibling();
        View* view = copy->GetComponent<View>();
        if (view == nullptr) {
            Engine::Log::ErrorFormat("{0}: the template \"{1}\" has no {0} component", View::StaticTypeName(),
                                     original->Name());
            Engine::Object::Destroy(copy);
        }
        return view;
    }

    // Destroys the view's screen copy if it still exists.
    template <class View>
    static void Destroy(const Engine::Ref<View>& view) {
        if (Engine::Object::Exists(view.Get()))
            Engine::Object::Destroy(&view->GetGameObject());
    }
};

} // namespace Game
