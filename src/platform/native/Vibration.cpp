#include "platform/Vibration.h"

namespace Platform {

void InstallVibration() {}

} // namespace Platform
