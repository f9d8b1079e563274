#pragma once

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "game/ViewPlacement.h"

#include <string_view>

namespace Game {

// Copies content templates into the running scene for the entities that show them, and finds the view
// component of a copy. What a missing template or view logs is each entity's own line.
class ViewFactory {
public:
    // Lines logged on a fault, formatted with {0} = the view's type name and {1} = the template's name.
    struct Faults {
        std::string_view noTemplate;
        std::string_view noView;
    };

    // Copies the template; without one, logs `noTemplate` formatted with {0} = `subject` and returns null.
    static Engine::GameObject* Copy(const Engine::GameObject* original, const ViewPlacement& at,
                                    std::string_view noTemplate, std::string_view subject = {});

    // Copies the template and returns the copy's View; a copy without one is destroyed again.
    template <class View>
    static View* Create(const Engine::GameObject* original, const ViewPlacement& at, const Faults& faults) {
        Engine::GameObject* copy = Copy(original, at, faults.noTemplate, View::StaticTypeName());
        if (copy == nullptr)
            return nullptr;
        View* view = copy->GetComponent<View>();
        if (view == nullptr) {
            Engine::Log::ErrorFormat(faults.noView, View::StaticTypeName(), original->Name());
            Engine::Object::Destroy(copy);
        }
        return view;
    }

    // Copies a screen template as the last child of the user-interface root, so that it draws over the
    // screens made before it.
    template <class View>
    static View* CreateScreen(const Engine::GameObject* original, Engine::Transform* uiRoot) {
        return Create<View>(original, ViewPlacement::OnTopOf(uiRoot),
                            {.noTemplate = "{0}: the content provider has no template for this screen",
                             .noView = "{0}: the template \"{1}\" has no {0} component"});
    }

    // Destroys the object a view was copied with, if it still exists.
    template <class View>
    static void Destroy(const Engine::Ref<View>& view) {
        if (Engine::Object::Exists(view.Get()))
            Engine::Object::Destroy(&view->GetGameObject());
    }
};

} // namespace Game
