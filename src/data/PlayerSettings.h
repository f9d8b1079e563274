#pragma once

namespace GameData {

// Authored tuning of the fighters' motion, fight timing and scaling (player and enemies).
class PlayerSettings {
public:
    // The authored values, as a loader fills them; defaults are those of a new asset.
    struct Values {
        float transitionDuration = 1.0f;
        float rotationDuration = 0.2f;
        int attackTypes = 3;
        float attackDuration = 0.8f;
        float fightDistance = 1.0f;
        float minScale = 1.0f;
        float maxScale = 3.0f;
        float scalingDuration = 0.5f;
    };

    PlayerSettings() = default;
    explicit PlayerSettings(const Values& values);

    float TransitionDuration() const { return _transitionDuration; }
    float RotationDuration() const { return _rotationDuration; }
    int AttackTypes() const { return _attackTypes; }
    float AttackDuration() const { return _attackDuration; }
    float FightDistance() const { return _fightDistance; }
    float MinScale() const { return _minScale; }
    float MaxScale() const { return _maxScale; }
    float ScalingDuration() const { return _scalingDuration; }

private:
    float _transitionDuration = 1.0f;
    float _rotationDuration = 0.2f;
    int _attackTypes = 3;
    float _attackDuration = 0.8f;
    float _fightDistance = 1.0f;
    float _minScale = 1.0f;
    float _maxScale = 3.0f;
    float _scalingDuration = 0.5f;
};

} // namespace GameData
