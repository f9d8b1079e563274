/*
 * Draws one frame of the runtime's scene with OpenGL ES 3.0: instanced primitive meshes first,
 * then labels and canvases as one list of coloured quads. Init makes the programs, buffers and
 * atlas texture once. Draw then walks the scene, and Collect sorts each object's content into
 * per-kind instance lists, root canvases and the label layout. Text and panels become vertices in
 * ui_, whose order is the painting order. Glyphs may be baked while that list is built, so the
 * atlas upload has to come between building and drawing it. The calls need the renderer's GL
 * context to be current.
 */
#include "render/Renderer.h"

#include "render/Gl.h"

#include "engine/anim/Animator.h"
#include "engine/anim/MotionRig.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/LabelKeepOut.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/Font.h"
#include "render/GlyphQuad.h"
#include "render/LabelLayout.h"
#include "render/ParticleMotion.h"
#include "render/PrimitiveMesh.h"
#include "render/ProceduralAnimation.h"
#include "render/TextLayout.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace Render {

namespace {

// Locations 2 to 9 advance once per instance and must agree with the pointers Init sets from
// Instance. The model matrix arrives as four columns and the normal matrix as three, because one
// attribute slot holds at most a vec4.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vColor = iColor;
}
)";

// A face turned straight up shows its authored colour exactly; faces away from the light darken
// toward the ambient share.
const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float lit = max(dot(n, uLight), 0.0) / uLight.y;
    float shade = min(0.58 + 0.42 * lit, 1.08);
    fragColor = vec4(vColor.rgb * shade, vColor.a);
}
)";

// Turns framebuffer pixels with the origin top left into clip space, flipping y. On a screen 800
// wide, x = 200 gives 0.25 and then -0.5; y = 0 gives +1, the top edge.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec4 aPositionUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aParams;
layout(location = 3) in vec4 aOutline;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec4 vOutline;
void main() {
    vec2 p = aPositionUv.xy / uScreen;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
    vUv = aPositionUv.zw;
    vColor = aColor;
    vParams = aParams;
    vOutline = aOutline;
}
)";

// Modes: 0 flat, 1 distance-field text (p1: the outline's edge in field units), 2 rounded panel
// (uv: pixels from the centre, p1 p2: half size, p3: corner radius).
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec4 vOutline;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    if (vParams.x < 0.5) {
        fragColor = vColor;
    } else if (vParams.x < 1.5) {
        float d = texture(uAtlas, vUv).r;
        float aa = max(fwidth(d) * 0.75, 0.004);
        float fill = smoothstep(0.5 - aa, 0.5 + aa, d);
        float edge = vParams.y;
        float outer = smoothstep(edge - aa, edge + aa, d);
        vec4 c = mix(vOutline, vColor, fill);
        fragColor = vec4(c.rgb, c.a * outer);
    } else {
        vec2 q = abs(vUv) - vParams.yz + vParams.w;
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.w;
        fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - dist, 0.0, 1.0));
    }
}
)";

// The fragment shader divides by this direction's y, so y has to stay above zero. Here y is about
// 0.869: a face squarely towards the light gets lit = 1.151 and shade = 0.58 + 0.42 * 1.151, about
// 1.063, just under the cap of 1.08.
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.45f));

// Copies the 16 floats column by column, as glm stores them, which is the order the instance
// attributes read; `out` must have room for all 16.
void StoreMatrix(float* out, const glm::mat4& m) {
    std::memcpy(out, glm::value_ptr(m), sizeof(float) * 16);
}

} // namespace

// Makes no GL calls; it only reserves room so that ordinary frames need not grow the lists. Init
// sizes the UI vertex buffer from the capacity reserved here: 16384 vertices hold 2730 quads of
// six.
Renderer::Renderer() {
    ui_.reserve(16384);
    glyphs_.reserve(1024);
    canvases_.reserve(16);
    for (MeshBatch& batch : batches_)
        batch.pending.reserve(256);
}

// Also runs when Init fails, since Create then drops the half-made renderer. The glDelete calls
// ignore the name 0.
Renderer::~Renderer() {
    for (MeshBatch& batch : batches_) {
        glDeleteBuffers(1, &batch.vertices);
        glDeleteBuffers(1, &batch.indices);
        glDeleteBuffers(1, &batch.instances);
        glDeleteVertexArrays(1, &batch.vao);
    }
    glDeleteBuffers(1, &uiBuffer_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteTextures(1, &atlas_);
}

// A font that fails to load is passed on as null; Init then returns false without touching
// `error`, so whatever the loading wrote there reaches the caller.
std::unique_ptr<Renderer> Renderer::Create(const std::filesystem::path& fontFile, std::string& error,
                                           Font::Baking baking) {
    return Create(Font::Load(fontFile, error, baking), error);
}

std::unique_ptr<Renderer> Renderer::Create(std::unique_ptr<Font> font, std::string& error) {
    auto renderer = std::unique_ptr<Renderer>(new Renderer());
    if (!renderer->Init(std::move(font), error))
        return nullptr;
    return renderer;
}

// Returns false at the first step that fails and leaves the cleaning up to the destructor.
bool Renderer::Init(std::unique_ptr<Font> font, std::string& error) {
    if (!font)
        return false;
    // Asked before anything is built, because the `#version 300 es` shaders, vertex array objects
    // and instanced draws below all need ES 3.0.
    if (!CurrentContextHasGles3()) {
        error = "the OpenGL ES context is older than 3.0";
        return false;
    }
    font_ = std::move(font);
    // The layout keeps a reference to the font, so the font must be in its final place first and
    // live as long as the layout.
    labels_ = std::make_unique<LabelLayout>(*font_);
    if (!meshProgram_.Build(kMeshVertex, kMeshFragment, error) ||
        !uiProgram_.Build(kUiVertex, kUiFragment, error))
        return false;
    meshViewProjection_ = meshProgram_.Uniform("uViewProjection");
    meshLight_ = meshProgram_.Uniform("uLight");
    uiScreen_ = uiProgram_.Uniform("uScreen");
    uiAtlas_ = uiProgram_.Uniform("uAtlas");

    // The index doubles as the MeshKind value, and AddInstance finds its batch by the same cast. A
    // new kind therefore needs kMeshKindCount and the size of batches_ to follow.
    for (std::size_t k = 0; k < kMeshKindCount; ++k) {
        MeshBatch& batch = batches_[k];
        const PrimitiveMesh mesh = PrimitiveMesh::Build(static_cast<MeshKind>(k));
        batch.indexCount = static_cast<GLsizei>(mesh.indices.size());
        glGenVertexArrays(1, &batch.vao);
        // From here the vertex array records each attribute's source buffer and layout, and the
        // index buffer binding. DrawBatch can then restore all of it with a single bind.
        glBindVertexArray(batch.vao);
        glGenBuffers(1, &batch.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(PrimitiveMesh::Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex),
                              reinterpret_cast<const void*>(offsetof(PrimitiveMesh::Vertex, normal)));
        glGenBuffers(1, &batch.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &batch.instances);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
        // Counted in instances, not bytes. The null data pointer below allocates storage without
        // filling it; DrawBatch writes the contents each frame.
        batch.capacity = 256;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.capacity * sizeof(Instance)), nullptr,
                     GL_DYNAMIC_DRAW);
        // One attribute per matrix column, 16 bytes apart: column 2 goes to location 4 and starts
        // 32 bytes into `model`. The divisor of 1 keeps a column the same for all vertices of one
        // instance.
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(2 + column);
            glVertexAttribPointer(
                2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<const void*>(offsetof(Instance, model) + column * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + column, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(6, 1);
        // The normal matrix is nine tightly packed floats, so its columns lie 12 bytes apart, not
        // 16.
        for (GLuint column = 0; column < 3; ++column) {
            glEnableVertexAttribArray(7 + column);
            glVertexAttribPointer(
                7 + column, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                reinterpret_cast<const void*>(offsetof(Instance, normal) + column * 3 * sizeof(float)));
            glVertexAttribDivisor(7 + column, 1);
        }
    }

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    // Matches the GPU buffer to the room already reserved in ui_, so DrawUi only reallocates once
    // that list has outgrown it.
    uiCapacity_ = ui_.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_ * sizeof(UiVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    // A UiVertex is read as four groups of four floats: position with uv, colour, params, outline.
    // Attribute 2 starts at byte 32. AddQuad must fill the vertex in this same order.
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(attribute * 4 * sizeof(float)));
    }
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte per texel and no row padding. The default alignment of 4 would skew
    // the image whenever its width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->AtlasWidth(), font_->AtlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font_->Atlas().data());
    // The whole atlas has just been sent, so the rows noted as changed until now are dropped
    // rather than uploaded again in the first frame.
    font_->TakeChangedRows();
    // Only level 0 exists, and the default minifying filter expects mipmaps: without this line the
    // texture would be incomplete and sample as black. Linear filtering also gives the distance
    // field smooth values between texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL keeps an error flag until it is read, so one check here covers the calls above.
    if (glGetError() != GL_NO_ERROR) {
        error = "the renderer's GL resources cannot be made";
        return false;
    }
    return true;
}

// The runtime pointer stored here serves Collect, which reads the game time through it during the
// walk.
void Renderer::Draw(const Engine::Runtime& runtime, glm::ivec2 framebufferSize) {
    stats_ = {};
    runtime_ = &runtime;
    // At least one pixel each way, here and for the screen below, so that neither the scale nor
    // the shader's division by uScreen meets a zero.
    framebuffer_ = glm::max(framebufferSize, glm::ivec2(1));
    const glm::ivec2 screen = glm::max(runtime.ScreenSize(), glm::ivec2(1));
    // Layout works in the runtime's screen pixels, drawing in framebuffer pixels. A 400x300 screen
    // on an 800x600 framebuffer gives a scale of (2, 2).
    uiScale_ = glm::vec2(framebuffer_) / glm::vec2(screen);
    ui_.clear();
    canvases_.clear();
    // Clearing keeps the vectors' capacity, so their storage is reused from frame to frame.
    for (MeshBatch& batch : batches_) {
        batch.pending.clear();
        batch.marks.clear();
    }

    const Engine::Camera* camera = runtime.cameras.Main();
    haveCamera_ = camera != nullptr;
    glm::vec4 background(0.12f, 0.12f, 0.14f, 1.0f);
    if (camera != nullptr) {
        background = camera->backgroundColor;
        viewProjection_ = camera->ProjectionMatrix() * camera->ViewMatrix();
    }
    // Has to come before the walk, which feeds labels into the frame begun here. It takes the
    // runtime's screen size, not the framebuffer's; BuildLabels does the scaling.
    labels_->Begin(camera, glm::vec2(screen), runtime.ui.FreeArea(glm::vec2(screen)));

    runtime.scene.ForEachDrawnObject([this](Engine::GameObject& object) { Collect(object); });
    // Run every frame so that bursts that are gone do not use up the clock's fixed capacity.
    particleClock_.Sweep();

    glViewport(0, 0, framebuffer_.x, framebuffer_.y);
    // glClear obeys the depth mask, so depth writing must be on for the depth buffer to be
    // cleared.
    glDepthMask(GL_TRUE);
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (haveCamera_)
        DrawMeshes();
    // Labels go into ui_ before the canvases, so the UI paints over them.
    BuildLabels();
    BuildCanvases();
    // Both builds above can bake glyphs through AddText. Uploading earlier would leave the newly
    // baked ones out of the texture for this frame.
    UploadAtlasChanges();
    DrawUi();
    glBindVertexArray(0);
    // The glyphs no text has asked for yet, a few a frame once the first frame is out.
    constexpr int kGlyphsPerFrame = 6;
    // Glyphs baked here reach the texture with the next frame's upload. Spreading them over frames
    // keeps the cost of each one small.
    if (!font_->Baked() && framesDrawn_ > 0)
        font_->BakeSome(kGlyphsPerFrame);
    ++framesDrawn_;
}

// Without a camera only root canvases are gathered, so the UI still draws while meshes, particles
// and labels are left out.
void Renderer::Collect(Engine::GameObject& object) {
    if (!object.ActiveInHierarchy())
        return;
    if (const auto* canvas = object.GetComponent<Engine::Canvas>();
        canvas != nullptr && canvas->IsRootCanvas())
        canvases_.push_back(&object);
    if (!haveCamera_)
        return;
    if (const auto* mesh = object.GetComponent<Engine::MeshRenderer>()) {
        if (const auto kind = MeshKindFromName(mesh->mesh))
            AddInstance(*kind, AnimatedWorld(object.GetTransform()), mesh->color,
                        InMark(object.GetTransform()));
    }
    if (const Engine::PartTable* parts = object.Parts())
        CollectParts(object.GetTransform(), *parts);
    if (const auto* burst = object.GetComponent<Engine::ParticleBurst>()) {
        const double age = particleClock_.Age(*burst, runtime_->time.gameTime);
        const glm::vec3 origin = object.GetTransform().Position();
        const std::uint32_t seed = ParticleMotion::Seed(*burst, origin);
        // At most 512 particles per burst are drawn, whatever its count says.
        for (int i = 0; i < burst->count && i < 512; ++i) {
            const ParticleMotion::Particle p = ParticleMotion::At(*burst, origin, seed, i, age);
            if (p.size <= 0.0f)
                continue;
            // Scales first, then spins, then moves, so a particle turns about its own centre. The
            // axis has unit length: 0.36 + 0.64 = 1.
            const glm::mat4 world = glm::scale(
                glm::rotate(glm::translate(glm::mat4(1.0f), p.position), p.spin, glm::vec3(0.6f, 0.8f, 0.0f)),
                glm::vec3(p.size));
            AddInstance(MeshKind::Cube, world, burst->color);
            ++stats_.particles;
        }
    }
    labels_->Collect(object);
}

// Draws the entries of a part table, placing each by its own local matrix under the holder's
// animated one. The holder's matrix and mark state are worked out once and shared by all its
// parts.
void Renderer::CollectParts(const Engine::Transform& holder, const Engine::PartTable& parts) {
    const glm::mat4 world = AnimatedWorld(holder);
    const bool mark = InMark(holder);
    // The animator is only looked up when there is a rig, so a non-null animator below implies
    // that `rig` can be dereferenced too.
    const Engine::MotionRig* rig = holder.Owner().GetComponent<Engine::MotionRig>();
    const Engine::Animator* animator =
        rig != nullptr ? holder.Owner().GetComponent<Engine::Animator>() : nullptr;
    for (const Engine::PartTable::Part& part : parts.Parts()) {
        const auto* mesh = part.Look<Engine::MeshRenderer>();
        const auto kind = mesh != nullptr && part.activeSelf ? MeshKindFromName(mesh->mesh) : std::nullopt;
        if (!kind)
            continue;
        // A pose acts between the position, rotation and scale, so a posed part is composed anew
        // from those three; otherwise its stored matrix will do.
        const glm::mat4 local = animator != nullptr
                                    ? Posed(part.localPosition, part.localRotation, part.localScale,
                                            ProceduralAnimation::PartPose(*animator, *rig, part.name))
                                    : part.localMatrix;
        AddInstance(*kind, world * local, mesh->color, mark);
    }
}

// Scale applies first, then the pose's turn, then the object's rotation, then the move. The offset
// is therefore in the parent's space and is not scaled by the object. A default pose leaves the
// plain placement.
glm::mat4 Renderer::Posed(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                          const ProceduralAnimation::Pose& pose) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), position + pose.offset);
    local = local * glm::mat4_cast(rotation * pose.turn);
    return glm::scale(local, scale);
}

// Whether the object is a mark the labels keep clear of, or a part of one.
bool Renderer::InMark(const Engine::Transform& transform) {
    for (const Engine::Transform* t = &transform; t != nullptr; t = t->Parent())
        if (t->Owner().GetComponent<Engine::LabelKeepOut>() != nullptr)
            return true;
    return false;
}

// Composes the matrix from local placements, because a pose at any level has to carry everything
// below it. The chain is gathered from the object upwards and multiplied from the top down: for a
// hand under a body under a root, root * body * hand. At most 64 levels are taken, in an array on
// the stack.
glm::mat4 Renderer::AnimatedWorld(const Engine::Transform& transform) const {
    constexpr int kMaxDepth = 64;
    const Engine::Transform* chain[kMaxDepth];
    int depth = 0;
    for (const Engine::Transform* t = &transform; t != nullptr && depth < kMaxDepth; t = t->Parent())
        chain[depth++] = t;
    glm::mat4 world(1.0f);
    for (int i = depth - 1; i >= 0; --i) {
        const Engine::Transform& t = *chain[i];
        // A model carries the rig and its animator; the model's children are its parts.
        const Engine::MotionRig* own = t.Owner().GetComponent<Engine::MotionRig>();
        // Only a direct child of a rigged object is posed as a part. Deeper descendants simply
        // follow through their parent's matrix.
        const Engine::MotionRig* parents = own == nullptr && t.Parent() != nullptr
                                               ? t.Parent()->Owner().GetComponent<Engine::MotionRig>()
                                               : nullptr;
        const Engine::MotionRig* rig = own != nullptr ? own : parents;
        const Engine::Animator* animator =
            rig != nullptr ? rig->GetGameObject().GetComponent<Engine::Animator>() : nullptr;
        if (animator == nullptr) {
            world = world * t.LocalMatrix();
            continue;
        }
        // An animator was found, so there is a rig: if `own` is null, `parents` is not.
        const ProceduralAnimation::Pose pose =
            own != nullptr ? ProceduralAnimation::ModelPose(*animator, *own, t.LocalScale().y)
                           : ProceduralAnimation::PartPose(*animator, *parents, t.Owner().Name());
        world = world * Posed(t.LocalPosition(), t.LocalRotation(), t.LocalScale(), pose);
    }
    return world;
}

// Skips shapes flattened to almost no volume, whose matrix has no usable inverse for the normals:
// a scale of (1, 0, 1) has determinant 0. Taking the absolute value lets mirrored shapes, with a
// negative determinant, through.
void Renderer::AddInstance(MeshKind kind, const glm::mat4& world, const glm::vec4& color, bool mark) {
    const glm::mat3 linear(world);
    if (std::abs(glm::determinant(linear)) < 1e-12f)
        return;
    Instance instance;
    StoreMatrix(instance.model, world);
    std::memcpy(instance.color, glm::value_ptr(color), sizeof(instance.color));
    // The inverse transpose keeps normals at right angles to the surface under uneven scale:
    // stretching x by 2 halves the normal's x. The shader normalizes the result, so its length
    // does not matter.
    const glm::mat3 normal = glm::inverseTranspose(linear);
    std::memcpy(instance.normal, glm::value_ptr(normal), sizeof(instance.normal));
    MeshBatch& batch = batches_[static_cast<std::size_t>(kind)];
    (mark ? batch.marks : batch.pending).push_back(instance);
}

void Renderer::DrawMeshes() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides of a triangle are drawn, so a flat plane or quad shows from behind and mirrored
    // shapes keep their outer faces.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the framebuffer stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(meshProgram_.Id());
    glUniformMatrix4fv(meshViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform3f(meshLight_, kLight.x, kLight.y, kLight.z);
    for (MeshBatch& batch : batches_)
        DrawBatch(batch, batch.pending);
    // Move arrows and one-way marks read over the figures that stand in their way.
    glClear(GL_DEPTH_BUFFER_BIT);
    for (MeshBatch& batch : batches_)
        DrawBatch(batch, batch.marks);
    // DrawBatch counts every instance, particles included; taking them off leaves the two figures
    // separate.
    stats_.meshInstances -= stats_.particles;
}

// Serves both passes with one instance buffer. The marks overwrite the figures' data, but GL keeps
// the order of commands, so the earlier draw still reads what was there when it was issued.
void Renderer::DrawBatch(MeshBatch& batch, const std::vector<Instance>& instances) {
    if (instances.empty())
        return;
    glBindVertexArray(batch.vao);
    glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
    const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
    if (instances.size() > batch.capacity) {
        // Follows the vector's capacity rather than its size, so a slowly growing scene does not
        // reallocate every frame. The buffer keeps its name, so the vertex array's pointers stay
        // valid.
        batch.capacity = instances.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.capacity * sizeof(Instance)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    glDrawElementsInstanced(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    ++stats_.drawCalls;
    stats_.meshInstances += static_cast<int>(instances.size());
}

// The dark edge of texts drawn over the picture: it keeps them legible whatever lies behind.
glm::vec4 Renderer::OutlineColour(const glm::vec4& text) {
    // The edge fades along with its text: a text alpha of 0.5 gives the outline 0.46.
    return {0.08f, 0.07f, 0.1f, 0.92f * text.w};
}

void Renderer::BuildLabels() {
    const std::vector<LabelLayout::Placed>& placed = labels_->Solve();
    // Farther labels first, so nearer ones read on top.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        const float size = it->pixelSize * uiScale_.y;
        const glm::vec2 centre = it->centre * uiScale_;
        // The box is centred on the label, and the centred alignment without wrapping puts the
        // text in its middle. Size 20 gives a box of 160 by 40 and an outline of 2.8 pixels.
        const glm::vec2 half(size * 4.0f, size);
        AddText(it->text->text, size, centre - half, centre + half,
                static_cast<int>(Engine::TextAnchor::MiddleCenter), false, it->text->color,
                OutlineColour(it->text->color), size * LabelLayout::kOutlineShare);
        ++stats_.labels;
    }
}

void Renderer::BuildCanvases() {
    // Lower sortingOrder first; equal ones keep the scene's order. An insertion sort: there are few
    // canvases, and std::stable_sort would take a buffer from the heap every frame.
    const auto order = [](const Engine::GameObject* o) {
        return o->GetComponent<Engine::Canvas>()->sortingOrder;
    };
    // Swapping only on strictly lower is what keeps equal canvases in scene order. Orders 2, 0, 1
    // become 0, 2, 1 and then 0, 1, 2; the last one is painted on top.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && order(canvases_[j]) < order(canvases_[j - 1]); --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    for (const Engine::GameObject* canvas : canvases_)
        DrawUiNode(canvas->GetTransform());
}

// Adds an object before its children, so children paint over it. An inactive object hides its
// whole subtree, and ActiveSelf is enough because the walk only arrives through active parents. An
// object without a RectTransform draws nothing itself, but its children are still visited.
void Renderer::DrawUiNode(const Engine::Transform& transform) {
    const Engine::GameObject& object = transform.Owner();
    if (!object.IsAlive() || !object.ActiveSelf())
        return;
    if (const auto* rect = object.GetComponent<Engine::RectTransform>()) {
        const Engine::ScreenRect r = rect->GetScreenRect();
        const glm::vec2 min = r.Min() * uiScale_;
        const glm::vec2 max = r.Max() * uiScale_;
        // Sizes that have no direction of their own take the smaller axis scale, so uneven scaling
        // does not make them outgrow their box.
        const float scale = std::min(uiScale_.x, uiScale_.y);
        if (const auto* image = object.GetComponent<Engine::Image>()) {
            if (object.GetComponent<Engine::Button>() != nullptr) {
                // A button stands off the screen: a rounded face over a darker edge below it.
                const float radius = std::min(max.y - min.y, max.x - min.x) * 0.28f;
                const float lift = 7.0f * scale;
                const glm::vec4 edge(glm::vec3(image->color) * 0.62f, image->color.w);
                // The edge goes in first and the face covers all of it but the strip sticking out
                // below.
                AddPanel(min + glm::vec2(0.0f, lift), max + glm::vec2(0.0f, lift), edge, radius);
                AddPanel(min, max, image->color, radius);
            } else {
                AddQuad(min, max, {0, 0}, {0, 0}, image->color, {0, 0, 0, 0}, image->color);
            }
        }
        if (const auto* text = object.GetComponent<Engine::Text>()) {
            // Font size 20 at a framebuffer scale of 2 on a canvas scaled by 1.5 gives 60 pixels.
            const float size = static_cast<float>(text->fontSize) * scale * rect->CanvasScale();
            if (text->outline)
                AddText(text->text, size, min, max, static_cast<int>(text->alignment), true, text->color,
                        OutlineColour(text->color), size * LabelLayout::kOutlineShare);
            else
                AddText(text->text, size, min, max, static_cast<int>(text->alignment), true, text->color,
                        text->color, 0.0f);
        }
    }
    for (const Engine::Transform* child : transform.Children())
        DrawUiNode(*child);
}

// Adds two triangles, six vertices without an index buffer. Colour, params and outline are the
// same at every corner, so interpolation leaves them unchanged and only position and uv vary
// across the quad.
void Renderer::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                       const glm::vec4& params, const glm::vec4& outline) {
    const auto vertex = [&](float x, float y, float u, float v) {
        ui_.push_back({x, y, u, v, color.x, color.y, color.z, color.w, params.x, params.y, params.z, params.w,
                       outline.x, outline.y, outline.z, outline.w});
    };
    vertex(min.x, min.y, uvMin.x, uvMin.y);
    vertex(max.x, min.y, uvMax.x, uvMin.y);
    vertex(max.x, max.y, uvMax.x, uvMax.y);
    vertex(min.x, min.y, uvMin.x, uvMin.y);
    vertex(max.x, max.y, uvMax.x, uvMax.y);
    vertex(min.x, max.y, uvMin.x, uvMax.y);
    ++stats_.uiQuads;
}

// The uv carries the pixel offset from the centre, from which the shader measures the distance to
// the rounded border. For a 200x50 panel with radius 14, the point (100, 0) has distance 14 - 14 =
// 0 and so half coverage, which smooths the edge.
void Renderer::AddPanel(glm::vec2 min, glm::vec2 max, const glm::vec4& color, float radius) {
    const glm::vec2 half = (max - min) * 0.5f;
    AddQuad(min, max, -half, half, color, {2.0f, half.x, half.y, std::max(radius, 0.0f)}, color);
}

void Renderer::AddText(std::string_view text, float pixelSize, glm::vec2 min, glm::vec2 max, int alignment,
                       bool wrap, const glm::vec4& color, const glm::vec4& outline, float outlinePixels) {
    if (text.empty() || pixelSize < 1.0f)
        return;
    // Comes before the layout so that the quads are made from glyphs already in the atlas. glyphs_
    // is scratch space shared by all texts and is emptied for each.
    font_->BakeFor(text);
    glyphs_.clear();
    const Engine::ScreenRect rect{min.x, min.y, max.x - min.x, max.y - min.y};
    TextLayout::Layout(*font_, text, pixelSize, rect, static_cast<Engine::TextAnchor>(alignment), wrap,
                       glyphs_);
    // The outline's edge in field units: the field falls kValuePerTexel per atlas texel.
    const float texelsPerPixel = Font::kBakeSize / pixelSize;
    // Converts the outline from pixels to texels to the shader's 0 to 1 range, where 0.5 is the
    // glyph's own border. A wider outline means a lower threshold; the floor of 0.02 stops it
    // reaching zero, where the whole quad would fill. With the width a fixed share of the size,
    // the size cancels out and the threshold is the same for every text.
    const float edge = std::max(0.5f - outlinePixels * texelsPerPixel * Font::kValuePerTexel / 255.0f, 0.02f);
    for (const GlyphQuad& q : glyphs_)
        AddQuad(q.min, q.max, q.uvMin, q.uvMax, color, {1.0f, edge, 0.0f, 0.0f}, outline);
}

// Sends whole rows, from the first changed one up to but not including the second value. Rows 32
// to 40 of an atlas 512 wide are 8 rows, starting at byte 16384.
void Renderer::UploadAtlasChanges() {
    const auto rows = font_->TakeChangedRows();
    if (!rows)
        return;
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int width = font_->AtlasWidth();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows->first, width, rows->second - rows->first, GL_RED,
                    GL_UNSIGNED_BYTE,
                    font_->Atlas().data() + static_cast<std::ptrdiff_t>(rows->first * width));
}

void Renderer::DrawUi() {
    if (ui_.empty())
        return;
    // Depth plays no part here: what comes later in ui_ covers what came before.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_.Id());
    // Framebuffer pixels, because every position in ui_ has already been multiplied by uiScale_.
    glUniform2f(uiScreen_, static_cast<float>(framebuffer_.x), static_cast<float>(framebuffer_.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glUniform1i(uiAtlas_, 0);
    glBindVertexArray(uiVao_);
    // The vertex array does not store this binding, so the buffer must be bound again for the
    // uploads below.
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    if (ui_.size() > uiCapacity_) {
        uiCapacity_ = ui_.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_ * sizeof(UiVertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ui_.size() * sizeof(UiVertex)), ui_.data());
    // One call can draw flat quads, panels and text in their painting order because the mode
    // travels with each vertex and they all share one program and atlas.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui_.size()));
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Blocks until GL has completed all commands issued so far; Draw only issues them and does not
// wait.
void Renderer::Finish() const {
    glFinish();
}

} // namespace Render
