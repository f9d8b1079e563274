/*
 * Answers reads from the cached values and records each real change twice: in the cache and in a
 * pending map with one entry per key, which Flush hands over as a batch.
 */
#include "engine/store/CachedKeyValueStore.h"

namespace Engine {

std::optional<std::string> CachedKeyValueStore::GetString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void CachedKeyValueStore::SetString(std::string_view key, std::string_view value) {
    // Writing what is held already changes nothing, so nothing waits for the next flush.
    if (auto it = values_.find(key); it != values_.end() && it->second == value)
        return;
    values_.insert_or_assign(std::string(key), std::string(value));
    // The test above compares with the cache, not the storage: changing a flushed A to B and back
    // leaves A pending.
    pending_.insert_or_assign(std::string(key), std::string(value));
}

bool CachedKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void CachedKeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    // An empty optional marks the deletion and replaces any value still waiting for this key.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

bool CachedKeyValueStore::Flush() {
    // Tested first, so a store in memory reports failure even with nothing pending.
    if (!IsPersistent())
        return false;
    if (pending_.empty())
        return true;
    if (!WriteChanges(pending_))
        return false;
    pending_.clear();
    return true;
}

void CachedKeyValueStore::Load(Values values) {
    values_ = std::move(values);
    pending_.clear();
}

} // namespace Engine
