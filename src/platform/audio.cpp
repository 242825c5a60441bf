// The sound device. The game plays nothing, but opens the device at start-up
// like any program with sound would.
#include <SFML/Audio/AlResource.hpp>

#include "platform/platform.hpp"

namespace platform {

namespace {

// Holding one of the library's audio resources keeps its one device open;
// this holder asks for nothing else (no buffer, no source).
struct AudioDeviceHolder : sf::AlResource {};

}  // namespace

void init_audio_device() {
    // A missing device is reported by the library on standard error and the
    // game goes on silent. Kept for the whole run, never torn down during
    // static destruction.
    static const AudioDeviceHolder* const holder = new AudioDeviceHolder();
    (void)holder;
}

}  // namespace platform
