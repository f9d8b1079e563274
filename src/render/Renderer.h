#pragma once

#include "render/Font.h"
#include "render/FrameStats.h"
#include "render/MeshKind.h"
#include "render/ParticleClock.h"
#include "render/ProceduralAnimation.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
class GameObject;
class Transform;
class PartTable;
class Text;
} // namespace Engine

namespace Render {

class LabelLayout;
struct GlyphQuad;

// Draws what a running scene holds from its main camera into the current GL framebuffer: the primitive
// meshes in flat colours with a directional light (one instanced draw per mesh kind), particle bursts,
// the marks labels keep clear of (LabelKeepOut: move arrows, one-way marks) over all of those,
// world-space text labels billboarded toward the camera (placed by LabelLayout), then the screen-space UI
// canvases in order. It reads the scene and changes nothing in it. Needs a current GL ES 3.0 context for its
// whole life.
class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Null with the reason when the font or the GL resources cannot be made. With the font baked on
    // demand, each frame computes the glyphs its texts need and, from the second frame on, a few more
    // (Font), until the atlas is whole.
    static std::unique_ptr<Renderer> Create(const std::filesystem::path& fontFile, std::string& error,
                                            Font::Baking baking = Font::Baking::AtLoad);
    // The same with a font loaded beforehand (null: `error` already says why).
    static std::unique_ptr<Renderer> Create(std::unique_ptr<Font> font, std::string& error);

    // Draws one frame of the runtime's scene at the framebuffer's size (the UI scales from the runtime's
    // screen size to it).
    void Draw(const Engine::Runtime& runtime, glm::ivec2 framebufferSize);
    // Waits until the GL has done all the work given so far (benchmarks time whole frames with it).
    void Finish() const;

    const FrameStats& LastFrame() const { return stats_; }

private:
    struct Instance {
        float model[16];
        float color[4];
        float normal[9];
    };
    struct MeshBatch {
        unsigned int vao = 0, vertices = 0, indices = 0, instances = 0;
        int indexCount = 0;
        std::size_t capacity = 0;
        std::vector<Instance> pending;
        // Marks the labels keep clear of (LabelKeepOut), drawn after the rest over everything.
        std::vector<Instance> marks;
    };
    struct UiVertex {
        float x, y, u, v;
        float r, g, b, a;
        float mode, p1, p2, p3;
        float or_, og, ob, oa;
    };
    Renderer();
    bool Init(std::unique_ptr<Font> font, std::string& error);

    void Collect(Engine::GameObject& object);
    glm::mat4 AnimatedWorld(const Engine::Transform& transform) const;
    // A holder's parts, placed below it as its children would be, posed by its rig when it carries one.
    void CollectParts(const Engine::Transform& holder, const Engine::PartTable& parts);
    static glm::mat4 Posed(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                           const ProceduralAnimation::Pose& pose);
    void AddInstance(MeshKind kind, const glm::mat4& world, const glm::vec4& color, bool mark = false);
    void DrawMeshes();
    void DrawBatch(MeshBatch& batch, const std::vector<Instance>& instances);
    static bool InMark(const Engine::Transform& transform);
    static glm::vec4 OutlineColour(const glm::vec4& text);
    void BuildLabels();
    void BuildCanvases();
    void DrawUiNode(const Engine::Transform& transform);
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                 const glm::vec4& params, const glm::vec4& outline);
    void AddPanel(glm::vec2 min, glm::vec2 max, const glm::vec4& color, float radius);
    void AddText(std::string_view text, float pixelSize, glm::vec2 min, glm::vec2 max, int alignment,
                 bool wrap, const glm::vec4& color, const glm::vec4& outline, float outlinePixels);
    void UploadAtlasChanges();
    void DrawUi();

    std::unique_ptr<Font> font_;
    long framesDrawn_ = 0;
    ShaderProgram meshProgram_;
    ShaderProgram uiProgram_;
    int meshViewProjection_ = -1, meshLight_ = -1;
    int uiScreen_ = -1, uiAtlas_ = -1;
    std::array<MeshBatch, kMeshKindCount> batches_{};
    unsigned int uiVao_ = 0, uiBuffer_ = 0, atlas_ = 0;
    std::size_t uiCapacity_ = 0;
    std::vector<UiVertex> ui_;
    std::vector<GlyphQuad> glyphs_;
    std::unique_ptr<LabelLayout> labels_;
    std::vector<const Engine::GameObject*> canvases_;
    ParticleClock particleClock_;

    // Per frame.
    const Engine::Runtime* runtime_ = nullptr;
    glm::ivec2 framebuffer_{0};
    glm::vec2 uiScale_{1.0f};
    glm::mat4 viewProjection_{1.0f};
    bool haveCamera_ = false;
    FrameStats stats_;
};

} // namespace Render
