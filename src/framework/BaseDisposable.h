#pragma once

#include "engine/core/SlabAllocator.h"
#include "engine/reactive/IDisposable.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "framework/async/AsyncOperationExtensions.h"
#include "framework/async/IAwaiter.h"
#include "framework/async/IAwaiterT.h"
#include "framework/async/Task.h"
#include "framework/async/TaskT.h"

#include <concepts>
#include <memory>
#include <string>
#include <vector>

namespace Vessik::Framework {

// The lifetime owner of the game's logic objects. What an owner registers with AddUnsafe is disposed
// with it, newest first; then its OnDispose hook runs; then the engine objects attached to it are
// destroyed. Owners are created with std::make_shared and registered as shared pointers.
//
// Nothing is allocated until first use: an owner that registers nothing costs only itself.
class BaseDisposable : public Engine::IDisposable {
public:
    BaseDisposable(const BaseDisposable&) = delete;
    BaseDisposable& operator=(const BaseDisposable&) = delete;
    ~BaseDisposable() override;

    // Idempotent. A failure of a registered child's Dispose propagates at once (what is left is
    // skipped, the owner stays disposed); a failure of OnDispose is logged and disposal goes on.
    void Dispose() final;

    bool IsDisposed() const { return _isDisposed; }
    // What is registered with AddUnsafe and not yet disposed with this owner (for tools and tests).
    std::size_t RegistrationCount() const {
        return _mainThreadDisposables ? _mainThreadDisposables->size() : 0;
    }

protected:
    BaseDisposable() = default;

    // Registers `disposable` and returns it. On a disposed owner it logs "disposed" and returns null
    // without storing (or disposing) the argument; a null argument gives null silently. The same
    // object registered twice is disposed twice.
    template <class T>
    requires std::derived_from<T, Engine::IDisposable> std::shared_ptr<T>
    AddUnsafe(std::shared_ptr<T> disposable) {
        if (_isDisposed) {
            LogDisposed();
            return nullptr;
        }
        if (!disposable)
            return nullptr;
        Register(disposable);
        return disposable;
    }

    // Forgets the newest registration of `disposable` without disposing it, so that an owner that
    // replaces a child (and has disposed the old one itself) does not keep every replaced child alive.
    void Release(const Engine::IDisposable* disposable);

    // Attaches an engine object to be destroyed with this owner (if it still exists then) and
    // returns it; null when disposed ("disposed") or when the object is null or already destroyed
    // ("can't add null object").
    template <class T>
    requires std::derived_from<T, Engine::Object> T* AttachComponent(T* object) {
        return AttachEngineObject(object) ? object : nullptr;
    }

    // Keeps a pending operation until it completes or this owner is disposed, whichever is first;
    // disposing the owner disposes the operation's wrapper, so its continuations are dropped.
    // Logs "disposed" on a disposed owner and "can't keep null operation" for a null awaiter or an
    // empty task, returning null. A completed awaiter is returned untouched; a task is always wrapped,
    // and its wrapper is tracked only while the task is pending.
    std::shared_ptr<Extensions::Async::IAwaiter>
    KeepOperation(std::shared_ptr<Extensions::Async::IAwaiter> awaiter);
    std::shared_ptr<Extensions::Async::IAwaiter> KeepOperation(const Extensions::Async::Task& task);

    template <class T>
    std::shared_ptr<Extensions::Async::IAwaiterT<T>>
    KeepOperation(std::shared_ptr<Extensions::Async::IAwaiterT<T>> awaiter) {
        if (!CanKeep(awaiter != nullptr))
            return nullptr;
        if (awaiter->IsCompleted())
            return awaiter;
        auto wrapper = Extensions::Async::AsyncOperationExtensions::AsDisposable(std::move(awaiter));
        TrackOperation(wrapper);
        return wrapper;
    }

    template <class T>
    std::shared_ptr<Extensions::Async::IAwaiterT<T>> KeepOperation(const Extensions::Async::TaskT<T>& task) {
        if (!CanKeep(static_cast<bool>(task)))
            return nullptr;
        auto wrapper = Extensions::Async::AsyncOperationExtensions::AsDisposable(task);
        if (!wrapper->IsCompleted())
            TrackOperation(wrapper);
        return wrapper;
    }

    // Runs once, after the registered children are disposed. Empty here.
    virtual void OnDispose() {}

private:
    using OperationSet = std::vector<Engine::DisposableHandle>;

    static void LogDisposed();
    void Register(Engine::DisposableHandle disposable);
    bool AttachEngineObject(Engine::Object* object);
    bool CanKeep(bool present) const;
    void AddOperation(Engine::DisposableHandle operation);
    static void RemoveOperation(const std::weak_ptr<OperationSet>& operations,
                                const Engine::IDisposable* operation);
    std::string ShortTypeName() const;

    // The awaiter leaves the set when it completes, if the set still exists: the callback holds the
    // set weakly, so it finds nothing after Dispose or after this owner is gone.
    template <class Awaiter>
    void TrackOperation(const std::shared_ptr<Awaiter>& awaiter) {
        AddOperation(awaiter);
        std::weak_ptr<OperationSet> operations = _operations;
        const Engine::IDisposable* key = awaiter.get();
        awaiter->OnCompleted([operations, key] { RemoveOperation(operations, key); });
    }

    bool _isDisposed = false;
    // Owners are made by the thousand on a large board; what they keep lives in the slab pool.
    using Registrations =
        std::vector<Engine::DisposableHandle, Engine::SlabAllocator<Engine::DisposableHandle>>;
    using EngineObjects =
        std::vector<Engine::Ref<Engine::Object>, Engine::SlabAllocator<Engine::Ref<Engine::Object>>>;
    std::unique_ptr<Registrations> _mainThreadDisposables;
    std::unique_ptr<EngineObjects> _engineObjects;
    // Held shared only so that completion callbacks can test whether it still exists.
    std::shared_ptr<OperationSet> _operations;
};

} // namespace Vessik::Framework
