// The renderer's parts that need no GL: primitive meshes, text layout, procedural animation, particles.
#include "engine/anim/Animator.h"
#include "engine/anim/MotionRig.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "levels/Solver.h"
#include "render/Font.h"
#include "render/ParticleClock.h"
#include "render/ParticleMotion.h"
#include "render/PrimitiveMesh.h"
#include "render/ProceduralAnimation.h"
#include "render/TextLayout.h"

#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Render::MeshKind;

// Builds one mesh per name in the table and measures its bounding box from the vertices. The
// expected boxes fix both size and centre: the capsule alone is 2 high, from -1 to 1, and the
// plane and quad have a zero extent on one axis.
TEST(RenderPrimitiveMesh, EveryKindHasTheEngineSizeCentreAndFacing) {
    struct Case {
        const char* name;
        glm::vec3 min, max;
    };
    const Case cases[] = {
        {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"plane", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
        {"quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto kind = Render::MeshKindFromName(c.name);
        ASSERT_TRUE(kind);
        const Render::PrimitiveMesh mesh = Render::PrimitiveMesh::Build(*kind);
        // Stops here on an empty index list, because the range check on the indices below would
        // otherwise pass without looking at anything.
        ASSERT_FALSE(mesh.indices.empty());
        // The bounds start inside out, so the first vertex replaces both. A mesh without vertices
        // would keep them and fail the comparison.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        // For the plane and the quad, min equals max on one axis, so this also demands that no
        // vertex leaves the flat surface by more than the tolerance.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f);
            EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f);
        }
        // An index equal to the vertex count is already one past the end, hence strictly less.
        for (std::uint16_t index : mesh.indices)
            EXPECT_LT(index, mesh.vertices.size());
    }
    EXPECT_FALSE(Render::MeshKindFromName("teapot"));
    // The cone points up: its apex is its only vertex at the top.
    const auto cone = Render::PrimitiveMesh::Build(MeshKind::Cone);
    // The box check above has shown that the cone reaches y = 0.5, so at least one vertex passes
    // the 0.49 threshold and the loop cannot pass by finding nothing. Several vertices may share
    // the apex; all of them must lie on the axis.
    for (const auto& v : cone.vertices)
        if (v.position.y > 0.49f) {
            EXPECT_NEAR(glm::length(glm::vec2(v.position.x, v.position.z)), 0.0f, 1e-4f);
        }
    // The plane faces up and the quad faces -Z.
    EXPECT_EQ(Render::PrimitiveMesh::Build(MeshKind::Plane).vertices[0].normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(Render::PrimitiveMesh::Build(MeshKind::Quad).vertices[0].normal, glm::vec3(0, 0, -1));
}

// The font is loaded once for the whole suite and shared through a static pointer, while quads_ is
// new for each test because GoogleTest builds a fresh fixture object every time. Tests must
// therefore leave the font as they found it.
class RenderTextLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // The raw pointer takes over ownership from the smart pointer, and TearDownTestSuite has
        // to delete it.
        font_ = Render::Font::Load(std::string(SPOTFIGHT_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf", error)
                    .release();
        ASSERT_NE(font_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font_;
        // Cleared so that no dangling pointer remains if the suite is set up again, as happens
        // when GoogleTest repeats its tests.
        font_ = nullptr;
    }

    // Lays the text out at size 40 and returns the rectangle it covers, leaving its glyphs in
    // quads_. The default rectangle spans x 100 to 500 and y 100 to 400, so its centre is (300,
    // 250); expectations below rely on these numbers.
    Engine::ScreenRect Lay(const std::string& text, Engine::TextAnchor anchor, bool wrap = false,
                           Engine::ScreenRect rect = {100, 100, 400, 300}) {
        // Cleared first so that quads_ describes the latest call alone. A test that needs the
        // glyphs of an earlier layout must look at them before calling again.
        quads_.clear();
        return Render::TextLayout::Layout(*font_, text, 40.0f, rect, anchor, wrap, quads_);
    }

    static Render::Font* font_;
    std::vector<Render::GlyphQuad> quads_;
};
Render::Font* RenderTextLayout::font_ = nullptr;

// Reduces the nine anchors to a column and a row and judges each by the gaps between the text and
// the rectangle's edges, so no exact glyph metrics are needed.
TEST_F(RenderTextLayout, AnchorsPlaceTheBlockInEachCornerAndTheMiddle) {
    const Engine::ScreenRect rect{100, 100, 400, 300};
    struct Case {
        Engine::TextAnchor anchor;
        int column, row; // 0 start, 1 middle, 2 end
    };
    const Case cases[] = {{Engine::TextAnchor::UpperLeft, 0, 0},    {Engine::TextAnchor::UpperCenter, 1, 0},
                          {Engine::TextAnchor::UpperRight, 2, 0},   {Engine::TextAnchor::MiddleLeft, 0, 1},
                          {Engine::TextAnchor::MiddleCenter, 1, 1}, {Engine::TextAnchor::MiddleRight, 2, 1},
                          {Engine::TextAnchor::LowerLeft, 0, 2},    {Engine::TextAnchor::LowerCenter, 1, 2},
                          {Engine::TextAnchor::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const Engine::ScreenRect ink = Lay("HIT", c.anchor);
        ASSERT_EQ(quads_.size(), 3u);
        // With text from x = 110 and 60 wide, left is 110 - 100 = 10 and right is 100 + 400 - 170
        // = 330, which would fit a start column and fail the other two.
        const float left = ink.x - rect.x, right = rect.x + rect.width - (ink.x + ink.width);
        const float top = ink.y - rect.y, bottom = rect.y + rect.height - (ink.y + ink.height);
        if (c.column == 0) {
            EXPECT_LT(left, 8.0f);
        }
        if (c.column == 1) {
            // Moving the text by s changes one gap by +s and the other by -s, so a difference of 6
            // allows the centre to be 3 off.
            EXPECT_NEAR(left, right, 6.0f);
        }
        if (c.column == 2) {
            EXPECT_LT(right, 8.0f);
        }
        if (c.row == 0) {
            // The vertical limits are wider than the horizontal ones (16 against 8, and 14 against
            // 6 in the middle), which leaves room for line height that capitals do not fill.
            EXPECT_LT(top, 16.0f);
        }
        if (c.row == 1) {
            EXPECT_NEAR(top, bottom, 14.0f);
        }
        if (c.row == 2) {
            EXPECT_LT(bottom, 16.0f);
        }
    }
}

TEST_F(RenderTextLayout, LineBreaksStackLinesAndWrappingKeepsLinesInsideTheRectangle) {
    const Engine::ScreenRect one = Lay("LEVEL", Engine::TextAnchor::MiddleCenter);
    const Engine::ScreenRect two = Lay("LEVEL\nLEVEL", Engine::TextAnchor::MiddleCenter);
    // quads_ holds the second layout here: 5 + 5 letters, and the line break adds no quad.
    EXPECT_EQ(quads_.size(), 10u);
    EXPECT_NEAR(two.width, one.width, 0.5f);
    // Two lines measure one line's height plus the step between lines, so more than double means
    // the step exceeds the height of the letters and the lines cannot overlap.
    EXPECT_GT(two.height, one.height * 2.0f);
    // Centred lines of different widths share a centre.
    Lay("A\nWIDER LINE", Engine::TextAnchor::MiddleCenter);
    // The first quad is the 'A' of the short line. Its middle must fall on the rectangle's centre,
    // 100 + 400 / 2 = 300, rather than at the start of the longer line.
    EXPECT_NEAR((quads_[0].min.x + quads_[0].max.x) * 0.5f, 300.0f, 3.0f);

    const std::string sentence = "Beat every spot. Only the stronger wins.";
    const Engine::ScreenRect narrow{0, 0, 260, 400};
    const Engine::ScreenRect unwrapped = Lay(sentence, Engine::TextAnchor::UpperLeft, false, narrow);
    // Makes sure the sentence really is too wide for 260, since otherwise the wrapped layout would
    // fit without breaking and prove nothing.
    EXPECT_GT(unwrapped.width, narrow.width);
    const Engine::ScreenRect wrapped = Lay(sentence, Engine::TextAnchor::UpperLeft, true, narrow);
    EXPECT_LE(wrapped.width, narrow.width);
    EXPECT_GT(wrapped.height, unwrapped.height * 2.0f);
    // Wrapping drops only the spaces it breaks at.
    std::size_t letters = 0;
    for (char ch : sentence)
        letters += ch != ' ' ? 1 : 0;
    // The sentence has 40 characters, 6 of them spaces, so 34 quads are expected. A letter lost or
    // drawn twice at a break would change the count.
    EXPECT_EQ(quads_.size(), letters);
}

// Checks text that yields no glyphs, malformed UTF-8 and a word with nowhere to break, by counting
// the quads that come out.
TEST_F(RenderTextLayout, OddInputLaysOutWithoutFault) {
    EXPECT_EQ(Lay("", Engine::TextAnchor::MiddleCenter).width, 0.0f);
    EXPECT_TRUE(quads_.empty());
    Lay("\n\n\n", Engine::TextAnchor::MiddleCenter);
    EXPECT_TRUE(quads_.empty());
    // A stray byte, a cut-off sequence and a character the atlas lacks each draw as one '?'.
    Lay(std::string("a\xff\xe2\x82") + "\xc3\xa9", Engine::TextAnchor::MiddleCenter);
    // One 'a' and three '?'. The cut-off sequence must end before the byte \xc3, or it would
    // swallow the start of the next character and give three quads.
    EXPECT_EQ(quads_.size(), 4u);
    Lay("\xe2\x82", Engine::TextAnchor::MiddleCenter);
    // Here the sequence is cut off by the end of the text itself, so decoding has to stop there
    // and still account for the two bytes with a single '?'.
    EXPECT_EQ(quads_.size(), 1u);
    // A single word far wider than the rectangle offers no space to break at. Wrapping must still
    // finish and keep all 5000 letters, and the final line break adds none.
    Lay(std::string(5000, 'x') + "\n", Engine::TextAnchor::UpperLeft, true);
    EXPECT_EQ(quads_.size(), 5000u);
}

// A failed load returns null and puts the reason in error: the path for a file that cannot be
// read, and the format for one that exists but holds JSON instead of a font.
TEST(RenderFont, AMissingOrBrokenFontFileIsRefusedWithItsName) {
    std::string error;
    EXPECT_FALSE(Render::Font::Load("/no/such/font.ttf", error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    EXPECT_FALSE(Render::Font::Load(std::string(SPOTFIGHT_CONTENT_DIR) + "/content.json", error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
}

// Loads the same font twice, baked in full and on demand, and follows the on-demand one from no
// fields to a complete atlas. Text can be laid out before its glyphs are baked because their
// places are fixed at load.
TEST(RenderFont, BakedOnDemandTheAtlasEndsTexelForTexelAsBakedAtLoad) {
    const std::string file = std::string(SPOTFIGHT_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf";
    std::string error;
    const auto whole = Render::Font::Load(file, error);
    auto lazy = Render::Font::Load(file, error, Render::Font::Baking::OnDemand);
    ASSERT_TRUE(whole && lazy) << error;
    EXPECT_TRUE(whole->Baked());
    // Nothing has been baked yet, so there are no rows for a texture upload.
    EXPECT_FALSE(lazy->TakeChangedRows());
    // Places and metrics are known before any field is computed.
    for (char32_t c = 0; c < 130; ++c) {
        const Render::Font::Glyph& a = whole->Find(c);
        const Render::Font::Glyph& b = lazy->Find(c);
        // Compared exactly, without a tolerance. The range covers ASCII with its control
        // characters and goes two codes beyond it, so characters without a glyph of their own must
        // agree as well.
        EXPECT_EQ(std::tie(a.x0, a.y0, a.x1, a.y1, a.u0, a.v0, a.u1, a.v1, a.advance, a.visible),
                  std::tie(b.x0, b.y0, b.x1, b.y1, b.u0, b.v0, b.u1, b.v1, b.advance, b.visible));
    }
    // A text's glyphs: the rows they cover are reported once; a line break and a glyph already there add
    // nothing.
    lazy->BakeFor("W\nW");
    const Render::Font::Glyph& w = lazy->Find(U'W');
    const auto rows = lazy->TakeChangedRows();
    ASSERT_TRUE(rows);
    // v0 is a share of the atlas height: 0.25 of a 512-row atlas would be row 128. Rounding
    // matters because the float product may land just below the whole number, where a plain cast
    // would give the row before.
    EXPECT_EQ(rows->first, static_cast<int>(std::lround(w.v0 * static_cast<float>(lazy->AtlasHeight()))));
    EXPECT_EQ(rows->second, static_cast<int>(std::lround(w.v1 * static_cast<float>(lazy->AtlasHeight()))));
    lazy->BakeFor("W\n");
    // The earlier call handed out the range and cleared it, and 'W' is already baked, so a
    // repeated text causes no further upload.
    EXPECT_FALSE(lazy->TakeChangedRows());
    EXPECT_FALSE(lazy->Baked());
    // Bakes the rest in small portions. The loop ends because each call is expected to make
    // progress until Baked() turns true.
    while (!lazy->Baked())
        lazy->BakeSome(7);
    EXPECT_TRUE(lazy->TakeChangedRows());
    // 'W' was baked ahead of its turn and the rest in portions, so equality shows that neither
    // order nor portion size affects the result.
    EXPECT_EQ(lazy->Atlas(), whole->Atlas());
}

// A single model with an Animator and a MotionRig in an otherwise empty runtime. Tests set
// animator parameters, advance time with Step and ask ProceduralAnimation what would be drawn. The
// component pointers are borrowed from the scene in runtime_ and are not deleted here.
class RenderAnimation : public ::testing::Test {
protected:
    RenderAnimation() {
        model_ = runtime_.scene.CreateGameObject("Model");
        animator_ = model_->AddComponent<Engine::Animator>();
        rig_ = model_->AddComponent<Engine::MotionRig>();
        rig_->runParameter = "Run";
        rig_->strikeParameter = "WinFight";
        rig_->strikeKindParameter = "RandomAttack";
        rig_->danceParameter = "Dance";
        rig_->leftHandPart = "FistLeft";
        rig_->rightHandPart = "FistRight";
        rig_->headPart = "Head";
        // The waits in the tests depend on this length; changing it means changing them too.
        rig_->strikeSeconds = 0.8;
    }
    Render::ProceduralAnimation::Move Drawn() const {
        double in = 0;
        return Render::ProceduralAnimation::CurrentMove(*animator_, *rig_, in);
    }
    void Step(double seconds) {
        // Runs whole frames, rounding a partial one up: 0.25 s gives 15 frames and 0.39 s gives
        // 24. The small slack keeps rounding errors in the summed t from adding an extra frame
        // when the time is already a whole number of them.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0)
            runtime_.Step(1.0 / 60.0);
    }

    Engine::Runtime runtime_;
    Engine::GameObject* model_;
    Engine::Animator* animator_;
    Engine::MotionRig* rig_;
    const int run_ = Engine::Animator::StringToHash("Run");
    const int fight_ = Engine::Animator::StringToHash("WinFight");
    const int attack_ = Engine::Animator::StringToHash("RandomAttack");
    const int dance_ = Engine::Animator::StringToHash("Dance");
};

// Walks one animator through run, the three strikes and the dance. Asking for a move must leave
// triggers set, since the game's own logic still has to see them.
TEST_F(RenderAnimation, ParametersPickTheMoveAndTriggersAreLeftForTheGame) {
    using Move = Render::ProceduralAnimation::Move;
    double in = 0;
    EXPECT_EQ(Render::ProceduralAnimation::CurrentMove(*animator_, *rig_, in), Move::None);
    animator_->SetBool(run_, true);
    Step(0.25);
    EXPECT_EQ(Render::ProceduralAnimation::CurrentMove(*animator_, *rig_, in), Move::Run);
    // in is the time since the move began. The tolerance is slightly more than one frame of 1/60
    // s.
    EXPECT_NEAR(in, 0.25, 0.02);
    EXPECT_GT(Render::ProceduralAnimation::ModelPose(*animator_, *rig_, 1.0f).offset.y, 0.0f);
    animator_->SetBool(run_, false);

    const Move moves[] = {Move::Punch, Move::Kick, Move::Headbutt};
    // Runs parallel to moves, indexed by the attack kind. The rig names two hands and a head but
    // no foot, so the kick is also looked for in the right hand.
    const char* parts[] = {"FistRight", "FistRight", "Head"};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // The kind is set before the trigger so that it is already in place when the strike
        // starts.
        animator_->SetInteger(attack_, kind);
        animator_->SetTrigger(fight_);
        Step(0.3);
        EXPECT_EQ(Render::ProceduralAnimation::CurrentMove(*animator_, *rig_, in), moves[kind]);
        // The striking part moves forward (+Z of the model).
        EXPECT_GT(Render::ProceduralAnimation::PartPose(*animator_, *rig_, parts[kind]).offset.z, 0.1f);
        EXPECT_EQ(Render::ProceduralAnimation::PartPose(*animator_, *rig_, "Visor").offset, glm::vec3(0.0f));
        EXPECT_TRUE(animator_->GetTrigger(fight_)) << "drawing consumed the game's trigger";
        // The test stands in for the game here and consumes the trigger, so the next kind starts
        // from a clean state.
        animator_->ResetTrigger(fight_);
        // 0.3 s have passed since the trigger, so this reaches 0.9 s, beyond the strike's 0.8 s.
        Step(0.6);
        EXPECT_EQ(Render::ProceduralAnimation::CurrentMove(*animator_, *rig_, in), Move::None)
            << "the attack lasts 0.8 s";
    }

    animator_->SetTrigger(dance_);
    Step(0.4);
    EXPECT_EQ(Render::ProceduralAnimation::CurrentMove(*animator_, *rig_, in), Move::Dance);
    const auto pose = Render::ProceduralAnimation::ModelPose(*animator_, *rig_, 2.0f);
    EXPECT_GT(pose.offset.y, 0.0f);
    // w is the cosine of half the turning angle, so 1 means no turn and 0.999 is about 5 degrees.
    // The absolute value is taken because a quaternion and its negative are the same rotation.
    EXPECT_LT(std::abs(pose.turn.w), 0.999f) << "the dance spins";
    // Far longer than a strike: unlike one, the dance has no length after which it ends.
    Step(5.0);
    EXPECT_EQ(Render::ProceduralAnimation::CurrentMove(*animator_, *rig_, in), Move::Dance)
        << "a dance goes on";
    EXPECT_TRUE(animator_->GetTrigger(dance_));
}

TEST_F(RenderAnimation, AStrikePlaysForTheRigsStrikeSecondsAtTheSameShareOfItsMotion) {
    using Move = Render::ProceduralAnimation::Move;
    animator_->SetInteger(attack_, 0);
    // Lengths of whole frames, so that a share of them is a whole number of frames too.
    struct Case {
        double seconds;
        glm::vec3 fistAtAQuarter{0.0f};
    };
    // At 60 frames a second these are 36 and 144 frames, with the quarter at exactly 9 and 36. The
    // later waits round up: the shorter strike is checked at frame 33 of 36 and again at 39, the
    // longer one at 130 of 144 and again at 152.
    Case cases[] = {{0.6}, {2.4}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        rig_->strikeSeconds = c.seconds;
        // The trigger is still set from the first case, so setting it again has to restart the
        // strike's clock.
        animator_->SetTrigger(fight_);
        Step(0.25 * c.seconds);
        EXPECT_EQ(Drawn(), Move::Punch);
        c.fistAtAQuarter = Render::ProceduralAnimation::PartPose(*animator_, *rig_, "FistRight").offset;
        Step(0.65 * c.seconds);
        EXPECT_EQ(Drawn(), Move::Punch) << "nine tenths in, the strike still plays";
        Step(0.15 * c.seconds);
        EXPECT_EQ(Drawn(), Move::None) << "past its length the strike is over";
    }
    // Without this, two fists that never moved would satisfy the comparison that follows.
    EXPECT_GT(cases[0].fistAtAQuarter.z, 0.1f);
    EXPECT_LT(glm::distance(cases[0].fistAtAQuarter, cases[1].fistAtAQuarter), 1e-3f)
        << "a longer strike is the same motion, slower";

    rig_->strikeSeconds = 0.0;
    animator_->SetTrigger(fight_);
    Step(0.1);
    EXPECT_EQ(Drawn(), Move::None) << "a rig the game never timed draws no strike";
}

// Renames the rig's parameter and hand and clears its head, then shows that the old names have
// lost their effect.
TEST_F(RenderAnimation, TheRigNamesTheParametersAndPartsThatMove) {
    using Move = Render::ProceduralAnimation::Move;
    rig_->strikeParameter = "Hit";
    rig_->rightHandPart = "PawRight";
    rig_->headPart.clear();
    animator_->SetTrigger(fight_);
    Step(0.2);
    EXPECT_EQ(Drawn(), Move::None) << "a parameter the rig does not name starts nothing";
    animator_->SetInteger(attack_, 0);
    animator_->SetTrigger(Engine::Animator::StringToHash("Hit"));
    Step(0.2);
    EXPECT_EQ(Drawn(), Move::Punch);
    EXPECT_GT(Render::ProceduralAnimation::PartPose(*animator_, *rig_, "PawRight").offset.z, 0.1f);
    EXPECT_EQ(Render::ProceduralAnimation::PartPose(*animator_, *rig_, "FistRight").offset, glm::vec3(0.0f));
    // The head's name is empty as well, so a bare comparison of names would match the two.
    EXPECT_EQ(Render::ProceduralAnimation::PartPose(*animator_, *rig_, "").offset, glm::vec3(0.0f))
        << "an unnamed part is no part";
}

// The bundled game with the content's attack length changed: the drawn strikes of the fighter and the
// enemy it fights follow the content, not a length of the renderer's own.
TEST(RenderAnimationContent, TheDrawnAttackLastsTheContentsAttackDuration) {
    namespace fs = std::filesystem;
    const fs::path pack = TestSupport::TempPath("spotfight-attack-duration");
    // Leftovers of an interrupted run must go first, because the copy fails on files that already
    // exist.
    fs::remove_all(pack);
    fs::copy(SPOTFIGHT_CONTENT_DIR, pack, fs::copy_options::recursive);
    const fs::path settingsFile = pack / "settings" / "player.json";
    std::stringstream original;
    original << std::ifstream(settingsFile).rdbuf();
    Engine::Json settings = Engine::Json::Parse(original.str()).value_or(Engine::Json());
    settings["attackDuration"] = 2.0;
    // The temporary stream closes at the end of this statement, so the changed file is complete
    // before the session opens the pack.
    std::ofstream(settingsFile) << settings.Dump(1);

    Host::SessionOptions options;
    options.contentDir = pack;
    options.keepLog = false;
    std::vector<std::string> errors;
    auto game = Host::GameSession::Open(options, errors);
    ASSERT_TRUE(game) << (errors.empty() ? "" : errors.front());
    game->Start();
    Host::SessionProbe probe(*game);
    std::string error;
    ASSERT_TRUE(probe.Press(Host::ScreenButton::Start, error)) << error;
    game->Wait(0.5);
    const Levels::SolveResult plan = Levels::Solve(game->CurrentLevel());
    ASSERT_FALSE(plan.order.empty());
    ASSERT_TRUE(probe.TapSpot(plan.order.front(), error)) << error;

    // The models whose strike has started: the fighter's and its opponent's.
    std::vector<std::pair<const Engine::Animator*, const Engine::MotionRig*>> striking;
    const int strike = Engine::Animator::StringToHash("WinFight");
    // Steps frame by frame and stops as soon as a strike has begun, so the waits below count from
    // its start. The limit of 600 keeps a fight that never starts from hanging the test.
    for (int frame = 0; frame < 600 && striking.empty(); ++frame) {
        game->Step();
        game->Runtime().scene.ForEachLiveObject([&](Engine::GameObject& o) {
            const auto* rig = o.GetComponent<Engine::MotionRig>();
            const auto* animator = o.GetComponent<Engine::Animator>();
            // A negative time means the parameter has not been set.
            if (rig != nullptr && animator != nullptr && animator->SecondsSinceSet(strike) >= 0.0)
                striking.emplace_back(animator, rig);
        });
    }
    ASSERT_EQ(striking.size(), 2u) << "the fighter and its opponent strike at once";
    using Move = Render::ProceduralAnimation::Move;
    // The kind of attack is not chosen by this test, so any of the three moves counts as a strike.
    const auto strikes = [](const auto& model) {
        double in = 0;
        const Move move = Render::ProceduralAnimation::CurrentMove(*model.first, *model.second, in);
        return move == Move::Punch || move == Move::Kick || move == Move::Headbutt;
    };
    game->Wait(1.5);
    for (const auto& model : striking) {
        EXPECT_DOUBLE_EQ(model.second->strikeSeconds, 2.0);
        EXPECT_TRUE(strikes(model)) << "1.5 s into a 2 s attack";
    }
    // Brings the time to 1.5 + 0.6 = 2.1 s, just past the attack's 2 s.
    game->Wait(0.6);
    for (const auto& model : striking)
        EXPECT_FALSE(strikes(model)) << "the attack is over after 2 s";
    // The session is stopped before the content directory it was opened on is deleted.
    game->Stop();
    fs::remove_all(pack);
}

// A particle's state is computed from burst, origin, seed, index and age, so asking again gives
// the same picture without stored particles. The clock supplies the age.
TEST(RenderParticles, BurstsAreTheSameFromTheSameIdentityAndAgeAndEndWithTheirLifetime) {
    Engine::Runtime runtime;
    auto* object = runtime.scene.CreateGameObject("FightKickFx");
    auto* burst = object->AddComponent<Engine::ParticleBurst>();
    burst->lifetime = 1.0f;
    // Without gravity, the distance from the origin checked below comes from the particle's own
    // motion.
    burst->gravity = 0.0f;
    const glm::vec3 origin(1, 2, 3);
    const auto seed = Render::ParticleMotion::Seed(*burst, origin);
    EXPECT_EQ(seed, Render::ParticleMotion::Seed(*burst, origin));
    EXPECT_NE(seed, Render::ParticleMotion::Seed(*burst, origin + glm::vec3(1, 0, 0)));
    const auto a = Render::ParticleMotion::At(*burst, origin, seed, 3, 0.4);
    const auto b = Render::ParticleMotion::At(*burst, origin, seed, 3, 0.4);
    EXPECT_EQ(a.position, b.position);
    EXPECT_NE(a.position, Render::ParticleMotion::At(*burst, origin, seed, 4, 0.4).position);
    EXPECT_GT(glm::distance(a.position, origin), 0.1f);
    EXPECT_GT(a.size, 0.0f);
    // Age 1.0 equals the lifetime, and the size must be exactly zero at that point, not just
    // small.
    EXPECT_EQ(Render::ParticleMotion::At(*burst, origin, seed, 3, 1.0).size, 0.0f);

    Render::ParticleClock clock;
    // The first question about a burst starts its clock, so time 10.0 is age 0 and time 10.5 is
    // age 0.5.
    EXPECT_EQ(clock.Age(*burst, 10.0), 0.0);
    EXPECT_DOUBLE_EQ(clock.Age(*burst, 10.5), 0.5);
    Engine::Object::Destroy(object);
    // Sweep drops the entries of destroyed bursts; without it the clock would keep one for each
    // burst it ever saw.
    clock.Sweep();
    EXPECT_EQ(clock.Count(), 0u);
}

} // namespace
