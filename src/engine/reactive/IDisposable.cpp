/*
 * Hands every caller the same do-nothing handle, created on the first call and kept afterwards.
 */
#include "engine/reactive/IDisposable.h"

namespace Engine {

namespace {
class NoOpDisposable final : public IDisposable {
public:
    void Dispose() override {}
};
} // namespace

DisposableHandle EmptyDisposable() {
    static const DisposableHandle empty = std::make_shared<NoOpDisposable>();
    return empty;
}

} // namespace Engine
