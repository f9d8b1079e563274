/*
 * Derives poses purely from how long ago the animator's parameters were set, keeping no state of
 * its own. ModelPose moves the whole model and PartPose adds a hand's or head's offset. Both ask
 * CurrentMove for the move and the seconds into it, so body and parts stay in step as long as they
 * see the same animator time. The strike poses are driven by the share of the strike played and
 * return to rest at its end.
 */
#include "render/ProceduralAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/anim/MotionRig.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace Render {

namespace {

constexpr float kRunStepsPerSecond = 2.5f;
constexpr float kDanceHopsPerSecond = 1.6f;
constexpr float kDanceTurnsPerSecond = 0.8f;

glm::quat AboutX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}
glm::quat AboutY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// Seconds since a parameter named so was set; negative if never (an unnamed one never is).
double SecondsSince(const Engine::Animator& animator, const std::string& name) {
    return name.empty() ? -1.0 : animator.SecondsSinceSet(Engine::Animator::StringToHash(name));
}

// 0 -> 1 -> 0 over the attack; `p` is the share of the attack played.
float Swell(double p) {
    // Clamped, so shares outside 0..1 give the rest pose; a share of 0.25 gives about 0.71.
    return static_cast<float>(std::sin(glm::pi<double>() * (p < 0 ? 0 : p > 1 ? 1 : p)));
}

// A quick jab within [from, to] of the attack's share, 0 outside.
float Jab(double p, double from, double to) {
    if (p < from || p > to)
        return 0.0f;
    // Peaks halfway through the window: for 0.05 to 0.45 the value is 1 at 0.25.
    return static_cast<float>(std::sin(glm::pi<double>() * (p - from) / (to - from)));
}

// The share of the strike played after this many seconds of it.
double StrikeShare(const Engine::MotionRig& rig, double secondsIn) {
    // Without a strike duration the share is 0, which avoids dividing by zero.
    return rig.strikeSeconds > 0.0 ? secondsIn / rig.strikeSeconds : 0.0;
}

// Whether the object named `partName` is the rig's part named `rigPart` (an unnamed part is none).
bool IsPart(std::string_view partName, const std::string& rigPart) {
    return !rigPart.empty() && partName == rigPart;
}

} // namespace

ProceduralAnimation::Move ProceduralAnimation::CurrentMove(const Engine::Animator& animator,
                                                           const Engine::MotionRig& rig, double& secondsIn) {
    secondsIn = 0.0;
    const double attack = SecondsSince(animator, rig.strikeParameter);
    const double dance = SecondsSince(animator, rig.danceParameter);
    const double run = SecondsSince(animator, rig.runParameter);
    // The newest of the parameters decides; an attack plays out for its duration.
    if (attack >= 0.0 && attack < rig.strikeSeconds && (dance < 0.0 || dance > attack)) {
        secondsIn = attack;
        const int kind = animator.GetInteger(Engine::Animator::StringToHash(rig.strikeKindParameter));
        // The doubled remainder maps negative kinds into 0..2 as well: -1 gives -1, then 2, a
        // headbutt.
        switch (((kind % 3) + 3) % 3) {
        case 0:
            return Move::Punch;
        case 1:
            return Move::Kick;
        default:
            return Move::Headbutt;
        }
    }
    // The parameter must still be true, as the time since it was set does not tell its value. A
    // strike that has run out does not block this, so running resumes after it.
    if (run >= 0.0 && animator.GetBool(Engine::Animator::StringToHash(rig.runParameter)) &&
        (dance < 0.0 || dance > run)) {
        secondsIn = run;
        return Move::Run;
    }
    // Unlike running, a dance does not resume after a newer strike.
    if (dance >= 0.0 && (attack < 0.0 || attack > dance)) {
        secondsIn = dance;
        return Move::Dance;
    }
    return Move::None;
}

ProceduralAnimation::Pose ProceduralAnimation::ModelPose(const Engine::Animator& animator,
                                                         const Engine::MotionRig& rig, float modelScaleY) {
    double s = 0.0;
    const Move move = CurrentMove(animator, rig, s);
    // Only the strike cases use this share; for a run or a dance it has no meaning.
    const double p = StrikeShare(rig, s);
    Pose pose;
    switch (move) {
    case Move::None:
        break;
    case Move::Run: {
        // The bounce takes the absolute sine, so 2.5 cycles a second give five bounces, while the
        // sideways roll below keeps the sign and alternates. That roll is in radians, unlike the
        // degrees of AboutX.
        const float phase = glm::two_pi<float>() * kRunStepsPerSecond * static_cast<float>(s);
        // Heights are scaled with the model here and in the other moves, so a larger model hops in
        // proportion.
        pose.offset.y = 0.14f * std::abs(std::sin(phase)) * modelScaleY;
        pose.turn = AboutX(8.0f) * glm::angleAxis(0.08f * std::sin(phase), glm::vec3(0, 0, 1));
        break;
    }
    case Move::Punch:
        // Turns one way in the first window and back the other way in the second. PartPose throws
        // the right and then the left hand in these same windows, so change them together.
        pose.turn = AboutY(14.0f * (Jab(p, 0.05, 0.45) - Jab(p, 0.45, 0.9))) * AboutX(8.0f * Swell(p));
        break;
    case Move::Kick:
        pose.offset.y = 0.25f * Swell(p) * modelScaleY;
        pose.turn = AboutX(-22.0f * Swell(p));
        break;
    case Move::Headbutt:
        pose.offset.y = 0.05f * Swell(p) * modelScaleY;
        // Leans back up to 10 degrees in the first quarter, then swings forward to 28 at the
        // halfway point.
        pose.turn = AboutX(28.0f * Jab(p, 0.25, 0.75) - 10.0f * Jab(p, 0.0, 0.25));
        break;
    case Move::Dance: {
        // Half a sine wave per hop, so the absolute value lands 1.6 times a second.
        const float hop = std::abs(std::sin(glm::pi<float>() * kDanceHopsPerSecond * static_cast<float>(s)));
        pose.offset.y = 0.45f * hop * modelScaleY;
        // 288 degrees a second, a full turn every 1.25 seconds.
        pose.turn = AboutY(360.0f * kDanceTurnsPerSecond * static_cast<float>(s));
        break;
    }
    }
    return pose;
}

ProceduralAnimation::Pose ProceduralAnimation::PartPose(const Engine::Animator& animator,
                                                        const Engine::MotionRig& rig,
                                                        std::string_view partName) {
    const bool left = IsPart(partName, rig.leftHandPart);
    const bool right = IsPart(partName, rig.rightHandPart);
    const bool head = IsPart(partName, rig.headPart);
    Pose pose;
    // Parts the rig does not name keep the rest pose without any animator lookup.
    if (!left && !right && !head)
        return pose;
    double s = 0.0;
    const Move move = CurrentMove(animator, rig, s);
    const double p = StrikeShare(rig, s);
    switch (move) {
    case Move::None:
        break;
    case Move::Run: {
        // Half the body's frequency: one swing forward and back spans four bounces of ModelPose.
        const float swing =
            std::sin(glm::two_pi<float>() * kRunStepsPerSecond * 0.5f * static_cast<float>(s));
        if (left)
            pose.offset.z = 0.22f * swing;
        if (right)
            pose.offset.z = -0.22f * swing;
        break;
    }
    case Move::Punch:
        // The right hand strikes before 0.45 and the left after it; outside its window each offset
        // is zero.
        if (right)
            pose.offset = {-0.2f * Jab(p, 0.05, 0.45), 0.2f * Jab(p, 0.05, 0.45), 0.75f * Jab(p, 0.05, 0.45)};
        if (left)
            pose.offset = {0.2f * Jab(p, 0.45, 0.9), 0.2f * Jab(p, 0.45, 0.9), 0.75f * Jab(p, 0.45, 0.9)};
        break;
    case Move::Kick:
        // The right fist stands in for the kicking foot: low and far forward.
        if (right)
            pose.offset = {-0.3f * Swell(p), -0.6f * Swell(p), 0.85f * Swell(p)};
        if (left)
            pose.offset = {0.0f, 0.35f * Swell(p), -0.15f * Swell(p)};
        break;
    case Move::Headbutt:
        // The head thrusts in the same window as the body's forward swing, while the hands pull
        // back.
        if (head)
            pose.offset = {0.0f, -0.1f * Jab(p, 0.25, 0.75), 0.4f * Jab(p, 0.25, 0.75)};
        if (left || right)
            pose.offset = {0.0f, 0.0f, -0.2f * Jab(p, 0.25, 0.75)};
        break;
    case Move::Dance: {
        // A full sine per hop, added to one hand and taken from the other, so that they rise in
        // turn.
        const float wave = std::sin(glm::two_pi<float>() * kDanceHopsPerSecond * static_cast<float>(s));
        if (left)
            pose.offset = {-0.15f, 0.55f + 0.15f * wave, 0.0f};
        if (right)
            pose.offset = {0.15f, 0.55f - 0.15f * wave, 0.0f};
        break;
    }
    }
    return pose;
}

} // namespace Render
