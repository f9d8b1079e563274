#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace GameTest {

// Records the name of its object when it is made and destroyed, so tests can see the order of both.
class DestroyProbe final : public Engine::Component {
    SPOTFIGHT_COMPONENT(DestroyProbe)

public:
    void Awake() override { Created().push_back(GetGameObject().Name()); }
    void OnDestroyed() override {
        Destroyed().push_back(GetGameObject().Name());
        Created().push_back("-" + GetGameObject().Name());
    }

    // Every copy made and destroyed in order: "Name" when made, "-Name" when destroyed.
    static std::vector<std::string>& Created() {
        static std::vector<std::string> names;
        return names;
    }

    static std::vector<std::string>& Destroyed() {
        static std::vector<std::string> names;
        return names;
    }
};

} // namespace GameTest
