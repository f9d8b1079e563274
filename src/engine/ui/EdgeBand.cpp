/*
 * Lists the band with its runtime's event system on waking; destruction and the destructor both
 * delist it, the later finding events_ already null.
 */
#include "engine/ui/EdgeBand.h"

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

EdgeBand::~EdgeBand() {
    if (events_ != nullptr)
        events_->Unregister(*this);
}

void EdgeBand::Awake() {
    if (Runtime* runtime = FindRuntime(); events_ == nullptr && runtime != nullptr)
        runtime->ui.Register(*this);
}

void EdgeBand::OnDestroyed() {
    if (events_ != nullptr)
        events_->Unregister(*this);
}

} // namespace Engine
