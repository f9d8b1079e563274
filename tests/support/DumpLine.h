#pragma once

#include <glm/vec3.hpp>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// A pixel rectangle of the screen, as `dump` gives it: x0, y0 inclusive, x1, y1 exclusive.
struct ScreenBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Intersects(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(int w, int h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
    float CentreX() const { return 0.5f * static_cast<float>(x0 + x1); }
    float CentreY() const { return 0.5f * static_cast<float>(y0 + y1); }
};

// One dumped object that is active and shows on the screen.
struct ShownObject {
    std::string path;
    glm::vec3 position{0.0f};
    ScreenBox box;
};

// The objects of a dump that are active and have a screen box, in the dump's order.
inline std::vector<ShownObject> ShownObjects(const std::vector<std::string>& dump) {
    std::vector<ShownObject> shown;
    for (const std::string& line : dump) {
        const auto at = line.find(" screen=(");
        const auto pos = line.find(" pos=(");
        if (at == std::string::npos || pos == std::string::npos ||
            line.find(" active=1 ") == std::string::npos)
            continue;
        ShownObject object;
        object.path = line.substr(7, line.find(' ', 7) - 7);
        ScreenBox& b = object.box;
        glm::vec3& p = object.position;
        if (std::sscanf(line.c_str() + at, " screen=(%d,%d,%d,%d)", &b.x0, &b.y0, &b.x1, &b.y1) == 4 &&
            std::sscanf(line.c_str() + pos, " pos=(%f,%f,%f)", &p.x, &p.y, &p.z) == 3)
            shown.push_back(object);
    }
    return shown;
}

} // namespace TestSupport
