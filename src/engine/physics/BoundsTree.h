#pragma once

#include "engine/physics/Aabb.h"
#include "engine/physics/Ray.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// A bounding-volume hierarchy over numbered boxes, built in one pass by median splits along the
// longest axis. Queries visit every id whose box the ray segment meets, in no particular order.
class BoundsTree {
public:
    struct Item {
        Aabb bounds;
        std::uint32_t id = 0;
    };

    // Reorders items; keeps its storage between builds.
    void Build(std::vector<Item>& items);
    void Clear();
    // Makes room for a tree of up to `items` boxes, so that building one allocates nothing.
    void Reserve(std::size_t items);

    // A ray segment, ready to be met with boxes.
    struct Slab {
        glm::vec3 origin;
        glm::vec3 inverse;
        glm::bvec3 parallel;
        float maxDistance;
        bool Meets(const Aabb& box) const;
    };
    // `ray.direction` is of unit length.
    static Slab MakeSlab(const Ray& ray, float maxDistance);

    // visit(id) is called for each box the segment meets.
    template <class Visit>
    void Query(const Slab& slab, Visit&& visit) const {
        if (nodes_.empty())
            return;
        std::array<std::uint32_t, kMaxDepth> stack{};
        std::size_t top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& node = nodes_[stack[--top]];
            if (!slab.Meets(node.bounds))
                continue;
            if (node.count > 0) {
                for (std::uint32_t i = node.first; i < node.first + node.count; ++i)
                    visit(ids_[i]);
                continue;
            }
            stack[top++] = node.first;
            stack[top++] = node.first + 1;
        }
    }

private:
    static constexpr std::size_t kLeafSize = 4;
    // Median splits halve every level, so 32-bit ids never need deeper stacks.
    static constexpr std::size_t kMaxDepth = 80;

    struct Node {
        Aabb bounds;
        std::uint32_t first = 0; // leaf: first id; inner node: index of the left child (right follows)
        std::uint32_t count = 0; // ids in a leaf; 0 for an inner node
    };

    void Split(std::uint32_t nodeIndex, std::vector<Item>& items, std::uint32_t begin, std::uint32_t end);

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> ids_;
};

} // namespace Engine
