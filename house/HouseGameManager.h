#pragma once
// The car run's clock: a 3-second lead-in, then the siren loops and `gameDuration` seconds
// count down in scaled time; at zero the siren stops. Keys and buttons work during the lead-in
// as well; only the clock waits.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class HousePlayerController;
class HouseSoundManager;

class HouseGameManager : public engine::Component {
 public:
  float gameDuration = 60;  // seconds
  float timeRemaining = 0;  // seconds; set to gameDuration on the first frame
  engine::Ref<HousePlayerController> playerController;  // found in the scene
  bool gameStarted = false;
  engine::Ref<HouseSoundManager> soundManager;

  bool IsGameStarted() const { return gameStarted; }
  float GetTimeRemaining() const { return timeRemaining; }

  void OnFirstFrame() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("gameDuration", &HouseGameManager::gameDuration);
  }

 private:
  engine::Routine StartGameWithDelay();
};
