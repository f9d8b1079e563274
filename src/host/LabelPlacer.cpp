#include "host/LabelPlacer.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "render/Font.h"

namespace Host {

LabelPlacer::LabelPlacer(const Engine::Runtime& runtime, const std::filesystem::path& fontFile)
    : runtime_(runtime) {
    // Read now, so that the first tap of a game costs no more than any later one.
    std::string error;
    if (!fontFile.empty())
        font_ = Render::Font::Load(fontFile, error, Render::Font::Baking::OnDemand);
    if (font_)
        layout_ = std::make_unique<Render::LabelLayout>(*font_);
}

LabelPlacer::~LabelPlacer() = default;

const std::vector<Render::LabelLayout::Placed>& LabelPlacer::Place() {
    if (!layout_)
        return none_;
    const glm::vec2 screen(runtime_.ScreenSize());
    layout_->Begin(runtime_.cameras.Main(), screen, runtime_.ui.FreeArea(screen));
    runtime_.scene.ForEachLiveObject([this](Engine::GameObject& object) { layout_->Collect(object); });
    return layout_->Solve();
}

const Engine::GameObject* LabelPlacer::LabelAt(glm::vec2 point) {
    // Every spot asks in the frame of a release; the labels are laid out for the first.
    if (runtime_.scene.ObjectCount() > kMostObjectsForTaps)
        return nullptr;
    if (picked_ == nullptr || pickedFrame_ != runtime_.time.frameCount) {
        picked_ = &Place();
        pickedFrame_ = runtime_.time.frameCount;
    }
    // The first placed is drawn last, on top. A label that found no place by its own spot (on a crowded
    // board) lies over others' and takes no taps.
    for (const Render::LabelLayout::Placed& label : *picked_) {
        const Engine::ScreenRect& r = label.rect;
        if (label.byOwnSpot && point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y &&
            point.y <= r.y + r.height)
            return &label.text->GetGameObject();
    }
    return nullptr;
}

} // namespace Host
