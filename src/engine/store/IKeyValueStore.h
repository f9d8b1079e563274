#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A persistent map from string keys to string values. Changes are held until Flush writes them out;
// a store that cannot write keeps working in memory and says so through Flush's result.
class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;

    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Writes every change since the last successful flush at once; false when it could not.
    virtual bool Flush() = 0;
};

} // namespace Engine
