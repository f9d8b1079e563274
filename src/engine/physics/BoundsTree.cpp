/*
 * Builds the box tree in a flat node array and tests rays against its boxes. Split recursively
 * halves a range of items, and Build then copies the ids in their final order, so a leaf's range
 * indexes ids_ directly. For a query, MakeSlab prepares the ray once and Meets is run on each node
 * taken from the stack.
 */
#include "engine/physics/BoundsTree.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void BoundsTree::Clear() {
    nodes_.clear();
    ids_.clear();
}

// Splits at the median leave at least two boxes in a leaf, so a tree of n boxes has at most n + 2 nodes.
void BoundsTree::Reserve(std::size_t items) {
    nodes_.reserve(items + 2);
    ids_.reserve(items);
}

void BoundsTree::Build(std::vector<Item>& items) {
    Clear();
    if (items.empty())
        return;
    Reserve(items.size());
    // The root must be node 0, where Query starts.
    nodes_.emplace_back();
    Split(0, items, 0, static_cast<std::uint32_t>(items.size()));
    ids_.reserve(items.size());
    // Ids are copied only after Split, which reorders the items the leaf ranges refer to.
    for (const Item& item : items)
        ids_.push_back(item.id);
}

void BoundsTree::Split(std::uint32_t nodeIndex, std::vector<Item>& items, std::uint32_t begin,
                       std::uint32_t end) {
    Aabb bounds;
    // The axis is chosen by the spread of the centres, not of the boxes, because the centres are
    // what the split orders.
    Aabb centres;
    for (std::uint32_t i = begin; i < end; ++i) {
        bounds.Grow(items[i].bounds);
        centres.Grow(items[i].bounds.Centre());
    }
    nodes_[nodeIndex].bounds = bounds;
    if (end - begin <= kLeafSize) {
        nodes_[nodeIndex].first = begin;
        nodes_[nodeIndex].count = end - begin;
        return;
    }
    const glm::vec3 extent = centres.max - centres.min;
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    // Halving by count ends the recursion even when all centres coincide; 5 items become 2 and 3.
    const std::uint32_t middle = begin + (end - begin) / 2;
    // Only the partition around the middle matters, so a full sort is not needed.
    std::nth_element(
        items.begin() + begin, items.begin() + middle, items.begin() + end,
        [axis](const Item& a, const Item& b) { return a.bounds.Centre()[axis] < b.bounds.Centre()[axis]; });
    // Both children are added before either is split, which keeps right at left + 1. Nodes are
    // reached by index because adding nodes may move the array.
    const auto left = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    nodes_.emplace_back();
    nodes_[nodeIndex].first = left;
    nodes_[nodeIndex].count = 0;
    Split(left, items, begin, middle);
    Split(left + 1, items, middle, end);
}

BoundsTree::Slab BoundsTree::MakeSlab(const Ray& ray, float maxDistance) {
    Slab slab{ray.origin, glm::vec3(0.0f), glm::bvec3(false), maxDistance};
    for (int axis = 0; axis < 3; ++axis) {
        // A nearly zero component would make the inverse huge or infinite, so that axis is tested
        // by position alone.
        slab.parallel[axis] = std::abs(ray.direction[axis]) < 1e-12f;
        slab.inverse[axis] = slab.parallel[axis] ? 0.0f : 1.0f / ray.direction[axis];
    }
    return slab;
}

bool BoundsTree::Slab::Meets(const Aabb& box) const {
    // Starting at 0 rejects boxes behind the origin but accepts one that contains it.
    float near = 0.0f;
    float far = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        if (parallel[axis]) {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis])
                return false;
            continue;
        }
        // Distances to the two planes of this axis: from 0 with direction 0.5, a box spanning 2 to
        // 3 gives 4 and 6. A negative direction yields them reversed, hence the swap.
        float t0 = (box.min[axis] - origin[axis]) * inverse[axis];
        float t1 = (box.max[axis] - origin[axis]) * inverse[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far)
            return false;
    }
    return true;
}

} // namespace Engine
