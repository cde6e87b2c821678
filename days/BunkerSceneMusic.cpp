/*
 * Hands the music over in a timed routine on entry and starts the closing fade on the music
 * service's own object on exit.
 */
#include "days/BunkerSceneMusic.h"

#include "engine/core/GameObject.h"
#include "shell/AudioManager.h"

ENGINE_REGISTER_TYPE(BunkerSceneMusic, "BunkerSceneMusic");

void BunkerSceneMusic::OnFirstFrame() { StartRoutine(Switch()); }

engine::Routine BunkerSceneMusic::Switch() {
  if (AudioManager* audio = AudioManager::instance.get()) StartRoutine(audio->FadeOutBGM(kFadeTime));
  // Waits as long as the fade lasts, so the new theme does not cut it short.
  co_await engine::WaitForSeconds(kFadeTime);
  // Fetched again, since the service may have gone during the wait.
  AudioManager* audio = AudioManager::instance.get();
  if (!audio) co_return;
  audio->PlayBGM(audio->bunkerMusic, 1);
  StartRoutine(audio->FadeInBGM(audio->bunkerMusic, kFadeTime, kVolume));
}

void BunkerSceneMusic::OnRemove() {
  if (!gameObject().activeInHierarchy()) return;
  if (AudioManager* audio = AudioManager::instance.get())
    if (audio->gameObject().activeInHierarchy()) audio->StartRoutine(audio->FadeOutBGM(kFadeTime));
}
