/*
 * Compares and hashes road ends regardless of their order.
 */
#include "data/LocationSpotConnection.h"

#include <algorithm>

namespace GameData {

bool LocationSpotConnection::Equals(const LocationSpotConnection* obj) const {
    if (obj == nullptr) {
        return false;
    }
    return (Id1 == obj->Id1 && Id2 == obj->Id2) || (Id1 == obj->Id2 && Id2 == obj->Id1);
}

int LocationSpotConnection::GetHashCode(const LocationSpotConnection& connection) {
    // {2, 5} and {5, 2} both give 7, but so does {3, 4}.
    return std::min(connection.Id1, connection.Id2) ^ std::max(connection.Id1, connection.Id2);
}

} // namespace GameData
