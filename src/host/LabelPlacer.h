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

    // Boards with more labels than this are crowded past reading them: a tap there counts where it
    // lands (laying so many out in a tap's frame would stall it).
    static constexpr std::size_t kMostLabelsForTaps = 400;

    // The labels of the scene as it is now; empty without a font.
    const std::vector<Render::LabelLayout::Placed>& Place();

    const Engine::GameObject* LabelAt(glm::vec2 point) override;

private:
    // None when the scene holds more labels than `mostLabels`.
    const std::vector<Render::LabelLayout::Placed>& Place(std::size_t mostLabels);

    const Engine::Runtime& runtime_;
    std::unique_ptr<Render::Font> font_;
    std::unique_ptr<Render::LabelLayout> layout_;
    std::vector<Render::LabelLayout::Placed> none_;
    // The labels LabelAt last laid out, and in which frame.
    const std::vector<Render::LabelLayout::Placed>* picked_ = nullptr;
    long pickedFrame_ = -1;
};

} // namespace Host
