/*
 * Keeps string pairs in one map that changes directly, with no pending list, so Flush has nothing
 * to write and only counts the call. Values last as long as the object.
 */
#pragma once

#include "engine/store/IKeyValueStore.h"

#include <cstddef>
#include <map>
#include <string>

namespace Engine {

// A store that lives only in memory; flushing always succeeds and is counted.
class MemoryKeyValueStore final : public IKeyValueStore {
public:
    // Returns a copy, so later changes to the store do not affect it; an absent key gives nullopt,
    // unlike a stored empty string.
    std::optional<std::string> GetString(std::string_view key) const override {
        auto it = values_.find(key);
        if (it == values_.end())
            return std::nullopt;
        return it->second;
    }
    void SetString(std::string_view key, std::string_view value) override {
        values_.insert_or_assign(std::string(key), std::string(value));
    }
    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    void DeleteKey(std::string_view key) override {
        auto it = values_.find(key);
        if (it != values_.end())
            values_.erase(it);
    }
    bool Flush() override {
        ++flushCount_;
        return true;
    }

    std::size_t FlushCount() const { return flushCount_; }
    std::size_t Size() const { return values_.size(); }

private:
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> values_;
    std::size_t flushCount_ = 0;
};

} // namespace Engine
