#pragma once

#include "engine/store/IKeyValueStore.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>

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
class LocalStorageKeyValueStore final : public Engine::IKeyValueStore {
public:
    LocalStorageKeyValueStore();
    LocalStorageKeyValueStore(const LocalStorageKeyValueStore&) = delete;
    LocalStorageKeyValueStore& operator=(const LocalStorageKeyValueStore&) = delete;

    std::optional<std::string> GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Flush() override;

    // False when the store fell back to memory.
    bool IsPersistent() const { return persistent_; }
    // Changes not yet flushed.
    std::size_t PendingChangeCount() const { return pending_.size(); }

private:
    std::map<std::string, std::string, std::less<>> values_;
    // Keys changed since the last successful flush: the new value, or none for a deletion.
    std::map<std::string, std::optional<std::string>, std::less<>> pending_;
    bool persistent_ = false;
};

} // namespace Platform
