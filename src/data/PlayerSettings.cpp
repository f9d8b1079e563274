/*
 * Copies each authored value unchanged into its private field, from where the getters of
 * PlayerSettings hand it out.
 */
#include "data/PlayerSettings.h"

namespace GameData {

PlayerSettings::PlayerSettings(const Values& values)
    : _transitionDuration(values.transitionDuration)
    , _rotationDuration(values.rotationDuration)
    , _attackTypes(values.attackTypes)
    , _attackDuration(values.attackDuration)
    , _fightDistance(values.fightDistance)
    , _minScale(values.minScale)
    , _maxScale(values.maxScale)
    , _scalingDuration(values.scalingDuration) {}

} // namespace GameData
