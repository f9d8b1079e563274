#pragma once

#include <type_traits>

namespace GameData {

// The unordered pair of spot ids at the two ends of a road. `final`, so that a pointer to a
// LocationSpotConnection always points at exactly this type.
struct LocationSpotConnection final {
    int Id1 = 0;
    int Id2 = 0;

    // True when obj is present and joins the same two ids, in either order.
    bool Equals(const LocationSpotConnection* obj) const;

    // Any other type of object is never equal to a connection.
    template <typename T>
    requires(!std::is_same_v<std::remove_cv_t<T>, LocationSpotConnection>) bool Equals(
        const T* /*obj*/) const {
        return false;
    }

    // min(Id1, Id2) xor max(Id1, Id2): equal connections give equal results.
    static int GetHashCode(const LocationSpotConnection& connection);
};

} // namespace GameData
