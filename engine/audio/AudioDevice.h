#pragma once
// The sound card, through SDL2_mixer. Opened by the window frontend only (headless runs never
// touch SDL audio); when it cannot open, the game goes on silent. Worlds made while it is open
// play through it, so close it only after those worlds are gone.
#include <string>

namespace engine {

class AudioBackend;

class AudioDevice {
 public:
  // False (logged, silent from then on) when no device opens.
  static bool Open();
  static void Close();
  static bool IsOpen();
  // Channels reserved for sources (voices).
  static int channels();
  // A backend playing on the open device; nullptr when none is open.
  static AudioBackend* Backend();
};

}  // namespace engine
