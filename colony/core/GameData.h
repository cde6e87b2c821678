#pragma once
// Gameplay settings of the colony (one asset, referenced by TheData).
#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace Quarrow {

class GameData : public engine::Asset {
 public:
  // Game seconds per real second at speed multiplier 1: 144 makes a 24-hour day last 600 s.
  float game_speed = 144.0f;
  // Background music tracks, by clip name.
  std::vector<std::string> music_playlist;

  // The `data` of TheData; nullptr outside the colony.
  static GameData* Get();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Asset::Describe(t);
    t.Field("game_speed", &GameData::game_speed);
    t.Field("music_playlist", &GameData::music_playlist);
  }
};

}  // namespace Quarrow
