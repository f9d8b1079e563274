#pragma once

namespace GameData {

// Authored game settings. The asset has no fields; the screens are handed it and read nothing.
class GameSettings {};

} // namespace GameData
