#pragma once

#include "engine/store/CachedKeyValueStore.h"

namespace Platform {

// The key-value store in the browser's localStorage (the web build only): one storage item per key,
// under the key itself, holding the value as text.
//
// Every item is read at opening and held in memory; changes wait for Flush, which writes them all.
// The storage has no transactions, so a flush that fails part way (the quota is full) puts back the
// items it had already written and keeps every change pending for the next flush: the page's storage
// holds either all of the old values or all of the new ones. When the storage cannot be used at all
// (switched off, or refused to the page) the store keeps working in memory, warns once, and every
// Flush reports failure. Nothing is written on destruction: what was not flushed is lost.
// Values are UTF-8 text; bytes that are not valid UTF-8 are stored as U+FFFD.
class LocalStorageKeyValueStore final : public Engine::CachedKeyValueStore {
public:
    LocalStorageKeyValueStore();
    LocalStorageKeyValueStore(const LocalStorageKeyValueStore&) = delete;
    LocalStorageKeyValueStore& operator=(const LocalStorageKeyValueStore&) = delete;

    bool IsPersistent() const override { return persistent_; }

private:
    bool WriteChanges(const Changes& changes) override;

    bool persistent_ = false;
};

} // namespace Platform
