// The sound device. The game plays nothing, but opens the device at start-up
// like any program with sound would.
#include <SFML/Audio.hpp>

#include <memory>

#include "platform/platform.hpp"

namespace platform {

void init_audio_device() {
    // Any audio object opens the library's one device; a missing device is
    // reported by the library on standard error and the game goes on silent.
    // Kept for the whole run, never torn down during static destruction.
    static const sf::SoundBuffer* const device_holder = new sf::SoundBuffer();
    (void)device_holder;
}

}  // namespace platform
