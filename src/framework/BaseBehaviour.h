#pragma once

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "framework/MemberScrubber.h"
#include "framework/async/AsyncOperationExtensions.h"

#include <memory>
#include <vector>

namespace Vessik {

// A base for scene components that keeps asynchronous operations alive for as long as the component
// lives, and scrubs the component's references when it is destroyed.
class BaseBehaviour : public Engine::Component {
public:
    void Awake() final { OnCreated(); }
    void OnDestroyed() final { OnDestroyedHook(); }

protected:
    // Runs when the component is created; empty here.
    virtual void OnCreated() {}
    // Runs when the component is destroyed: disposes the kept operations, then scrubs the members.
    virtual void OnDestroyedHook();
    // Names the members to scrub beyond the declared fields (lists, dictionaries, references).
    virtual void ScrubMembers(MemberScrubber&) {}

    std::shared_ptr<Extensions::Async::IAwaiter>
    KeepOperation(std::shared_ptr<Extensions::Async::IAwaiter> awaiter) {
        if (!awaiter) {
            Engine::Log::Error("can't keep null awaiter");
            return nullptr;
        }
        return Keep(Extensions::Async::AsyncOperationExtensions::AsDisposable(std::move(awaiter)));
    }
    std::shared_ptr<Extensions::Async::IAwaiter> KeepOperation(const Extensions::Async::Task& task) {
        if (!task) {
            Engine::Log::Error("can't keep null task");
            return nullptr;
        }
        return Keep(Extensions::Async::AsyncOperationExtensions::AsDisposable(task));
    }
    template <class T>
    std::shared_ptr<Extensions::Async::IAwaiterT<T>>
    KeepOperation(std::shared_ptr<Extensions::Async::IAwaiterT<T>> awaiter) {
        if (!awaiter) {
            Engine::Log::Error("can't keep null awaiter");
            return nullptr;
        }
        return Keep(Extensions::Async::AsyncOperationExtensions::AsDisposable(std::move(awaiter)));
    }
    template <class T>
    std::shared_ptr<Extensions::Async::IAwaiterT<T>> KeepOperation(const Extensions::Async::TaskT<T>& task) {
        if (!task) {
            Engine::Log::Error("can't keep null task");
            return nullptr;
        }
        return Keep(Extensions::Async::AsyncOperationExtensions::AsDisposable(task));
    }

    std::size_t KeptOperationCount() const { return _operations ? _operations->size() : 0; }

private:
    using OperationSet = std::vector<Engine::DisposableHandle>;

    // The awaiter leaves the set when it completes, if the set still exists.
    template <class Awaiter>
    std::shared_ptr<Awaiter> Keep(std::shared_ptr<Awaiter> awaiter) {
        if (!_operations)
            _operations = std::make_shared<OperationSet>();
        _operations->push_back(awaiter);
        std::weak_ptr<OperationSet> operations = _operations;
        const Engine::IDisposable* key = awaiter.get();
        awaiter->OnCompleted([operations, key] { Forget(operations, key); });
        return awaiter;
    }
    static void Forget(const std::weak_ptr<OperationSet>& operations, const Engine::IDisposable* key);

    std::shared_ptr<OperationSet> _operations;
};

} // namespace Vessik
