#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport {

// Writes a square board of side × side spots three units apart, each joined both ways to its right
// and lower neighbours; the fighter spawns on spot 0 with 10 HP, and spot 1 (5 HP) is an easy first
// fight. Returns the path written.
inline std::filesystem::path WriteGridLevel(const std::filesystem::path& path, int side) {
    auto spot = [side](int id) {
        const int x = id % side;
        const int z = id / side;
        std::string links;
        auto link = [&links](int other) { links += (links.empty() ? "" : ", ") + std::to_string(other); };
        if (x > 0)
            link(id - 1);
        if (x + 1 < side)
            link(id + 1);
        if (z > 0)
            link(id - side);
        if (z + 1 < side)
            link(id + side);
        const int hp = id == 0 ? 10 : (id == 1 ? 5 : 1 + id % 7);
        return "{\"id\": " + std::to_string(id) + ", \"unitsHP\": " + std::to_string(hp) +
               ", \"position\": [" + std::to_string(x * 3) + ", 0, " + std::to_string(z * 3) +
               "], \"connectedSpotsIds\": [" + links + "]}";
    };
    std::ofstream out(path);
    out << "{\"spotsXSize\": " << side << ", \"spotsYSize\": " << side << ",\n\"spawnSpot\": " << spot(0)
        << ",\n\"locationSpots\": [\n";
    for (int id = 0; id < side * side; ++id)
        out << (id == 0 ? "" : ",\n") << spot(id);
    out << "\n]}\n";
    return path;
}

} // namespace TestSupport
