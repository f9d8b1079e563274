#pragma once

#include "engine/graphics/LabelPicker.h"
#include "render/LabelLayout.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <memory>
#include <vector>

namespace Engine {
class Runtime;
}
namespace Render {
class Font;
}

namespace Host {

// The world labels of a session laid out as the renderer lays them out (with the pack's font): what the dump
// reports, and the picker through which a tap on a label reaches its figure's spot. A tap lays the labels out
// once in its frame, at no other time.
class LabelPlacer final : public Engine::LabelPicker {
public:
    // Without a font file (or one that does not load) no label is placed.
    LabelPlacer(const Engine::Runtime& runtime, const std::filesystem::path& fontFile);
    ~LabelPlacer() override;
    LabelPlacer(const LabelPlacer&) = delete;
    LabelPlacer& operator=(const LabelPlacer&) = delete;

    // A scene of more objects than this (a board of about 250 spots, each 13 scene objects) is crowded
    // past reading its numbers: a tap there counts where it lands, and nothing is laid out in its
    // frame, which would stall it.
    static constexpr std::size_t kMostObjectsForTaps = 3300;

    // The labels of the scene as it is now; empty without a font.
    const std::vector<Render::LabelLayout::Placed>& Place();

    const Engine::GameObject* LabelAt(glm::vec2 point) override;

private:
    const Engine::Runtime& runtime_;
    std::unique_ptr<Render::Font> font_;
    std::unique_ptr<Render::LabelLayout> layout_;
    std::vector<Render::LabelLayout::Placed> none_;
    // The labels LabelAt last laid out, and in which frame.
    const std::vector<Render::LabelLayout::Placed>* picked_ = nullptr;
    long pickedFrame_ = -1;
};

} // namespace Host
