#pragma once

#include "engine/store/IKeyValueStore.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace Engine {

// A store that holds every value in memory and writes changes back only on Flush; setting a key to
// the value it holds, or deleting one it does not hold, is no change and costs no write. The backing
// storage is read once by the derived store (through Load) and written through WriteChanges, which
// receives every change since the last successful flush and must apply all of them or none: a
// failed write keeps the changes pending for the next flush. A store without backing storage keeps
// working in memory and every Flush reports failure.
class CachedKeyValueStore : public IKeyValueStore {
public:
    // Keys changed since the last successful flush: the new value, or none for a deletion.
    using Changes = std::map<std::string, std::optional<std::string>, std::less<>>;
    using Values = std::map<std::string, std::string, std::less<>>;

    std::optional<std::string> GetString(std::string_view key) const final;
    void SetString(std::string_view key, std::string_view value) final;
    bool HasKey(std::string_view key) const final;
    void DeleteKey(std::string_view key) final;
    bool Flush() final;

    // False when the store fell back to memory.
    virtual bool IsPersistent() const = 0;
    // Changes not yet flushed.
    std::size_t PendingChangeCount() const { return pending_.size(); }

protected:
    // Replaces the cached values with what the backing storage holds; nothing becomes pending.
    void Load(Values values);
    const Values& Cached() const { return values_; }
    // Applies every change to the backing storage, or none of them; false (and a logged warning)
    // when it could not.
    virtual bool WriteChanges(const Changes& changes) = 0;

private:
    Values values_;
    Changes pending_;
};

} // namespace Engine
