#pragma once

#include "engine/reactive/IDisposable.h"
#include "engine/reactive/ObservableDictionary.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace Vessik::Reactive {

// Small reactive helpers of the framework.
class ReactiveExtensions {
public:
    // Calls `action` once after `delaySec` seconds of game time. A delay of zero or less calls it at
    // once and returns no handle; otherwise disposing the handle before the delay cancels the call.
    static Engine::DisposableHandle DelayedCall(std::function<void()> action, float delaySec);
    static Engine::DisposableHandle DelayedCall(std::function<void()> action,
                                                std::chrono::duration<double> delay);

    // A plain dictionary kept in step with an observable one: it starts as a copy and follows its
    // additions and removals (not replacements or clears) until the two handles are disposed.
    // Adding a key the plain dictionary already holds is a failure, as for any insertion.
    template <class K, class V>
    static std::tuple<std::shared_ptr<std::map<K, V>>, Engine::DisposableHandle, Engine::DisposableHandle>
    CreateCachedDictionary(const Engine::ReadOnlyObservableDictionary<K, V>& reactiveDictionary) {
        auto cache = std::make_shared<std::map<K, V>>(reactiveDictionary.begin(), reactiveDictionary.end());
        auto added = reactiveDictionary.ObserveAdd([cache](const Engine::DictionaryChange<K, V>& change) {
            if (!cache->emplace(change.key, change.value).second)
                throw std::invalid_argument("An item with the same key has already been added.");
        });
        auto removed = reactiveDictionary.ObserveRemove(
            [cache](const Engine::DictionaryChange<K, V>& change) { cache->erase(change.key); });
        return {cache, added, removed};
    }
};

} // namespace Vessik::Reactive
