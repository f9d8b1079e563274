/*
 * Builds a Json tree from parser events: open_ holds the containers still being filled, innermost
 * last, and a value goes to the root, to the innermost array or to the member that the preceding
 * Key call selected.
 */
#include "engine/json/JsonTreeBuilder.h"

#include <utility>

namespace Engine {

JsonTreeBuilder::JsonTreeBuilder(Json& document, std::size_t maxDepth)
    : document_(document)
    , maxDepth_(maxDepth) {}

bool JsonTreeBuilder::String(std::string& value) {
    return Add(Json(std::move(value)));
}

bool JsonTreeBuilder::Key(std::string& name) {
    member_ = &(*open_.back())[name];
    return true;
}

Json* JsonTreeBuilder::Place(Json value) {
    if (open_.empty()) {
        document_ = std::move(value);
        return &document_;
    }
    Json& container = *open_.back();
    if (container.IsArray()) {
        return &container.Push(std::move(value));
    }
    *member_ = std::move(value);
    return member_;
}

bool JsonTreeBuilder::Open(Json container) {
    // With maxDepth_ 1, "[]" is accepted, while "[[]]" stops at its second bracket.
    if (open_.size() >= maxDepth_) {
        tooDeep_ = true;
        return false;
    }
    open_.push_back(Place(std::move(container)));
    return true;
}

} // namespace Engine
