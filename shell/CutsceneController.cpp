/*
 * Runs a three-picture cut-scene as a single coroutine and then changes the scene. Setup hides the
 * pictures and makes sure there is a sound channel before the sequence starts, since the sequence
 * uses both at once. The phases share that one channel, so each change of sound replaces the one
 * before. Images and channel are looked up again on every frame and skipped when gone.
 */
#include "shell/CutsceneController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE(CutsceneController, "CutsceneController");

namespace {

// Time into a phase as 0..1; a phase without length is already over.
float Progress(float t, float duration) { return duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f; }

void Show(const engine::Ref<engine::ui::Image>& image, bool shown) {
  if (engine::ui::Image* i = image.get()) i->gameObject().SetActive(shown);
}

}  // namespace

void CutsceneController::OnFirstFrame() {
  Show(firstImage, false);
  Show(secondImage, false);
  Show(thirdImage, false);
  if (!audioSource) {
    // Made before the sequence starts, because its first act is to play the siren.
    auto* source = gameObject().AddComponent<engine::AudioSource>();
    source->play_on_awake = false;
    audioSource.Reset(source);
  }
  StartRoutine(Sequence());
}

void CutsceneController::PlaySound(std::shared_ptr<engine::AudioClip> clip) {
  engine::AudioSource* source = audioSource.get();
  // Without a clip the channel is not touched, so whatever it was playing goes on.
  if (!source || !clip) return;
  source->clip = std::move(clip);
  source->Play();
}

void CutsceneController::StopSound() {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  source->Stop();
  // The last phase fades this volume down; without the reset the next clip could start silent.
  source->volume = 1;
}

engine::Routine CutsceneController::Sequence() {
  // Picture 1: the siren, a slow pan and zoom out.
  PlaySound(sirenClip);
  Show(firstImage, true);
  // Each phase draws first and tests the time afterwards. The frame that passes the end is
  // therefore still drawn, with progress held at 1, and a phase without length shows its final
  // state once. The next phase then begins in the same frame.
  for (float t = 0;;) {
    const float p = Progress(t, firstDuration);
    if (engine::ui::Image* image = firstImage.get()) {
      if (auto* rect = image->GetComponent<engine::ui::RectTransform>())
        rect->anchored_position = glm::mix(glm::vec2(-200, 0), glm::vec2(0, 0), p);
      image->transform().SetLocalScale(glm::mix(glm::vec3(1.4f, 1.4f, 1), glm::vec3(1, 1, 1), p));
    }
    if (!(t < firstDuration)) break;
    co_await engine::NextFrame();
    t += engine::Time::deltaTime();
  }

  // Picture 2: the explosion; the second picture fades out over the third.
  StopSound();
  PlaySound(bombClip);
  Show(firstImage, false);
  // The third picture is switched on before the fade begins, so it is there to be seen as the
  // second one turns transparent.
  Show(thirdImage, true);
  Show(secondImage, true);
  for (float t = 0;;) {
    // Only alpha falls; the colour stays white, so the picture keeps its own tones while it fades.
    if (engine::ui::Image* image = secondImage.get()) image->color = engine::Color{1, 1, 1, 1 - Progress(t, fadeDuration)};
    if (!(t < fadeDuration)) break;
    co_await engine::NextFrame();
    t += engine::Time::deltaTime();
  }

  // Picture 3: darkness, and the sound dies with the light.
  for (float t = 0;;) {
    // One value drives both light and sound: 1.5 seconds into a 3 second fade, colour and volume
    // are both at 0.5.
    const float v = 1 - Progress(t, fadeDuration);
    if (engine::ui::Image* image = thirdImage.get()) image->color = engine::Color{v, v, v, 1};
    // A clip that has already ended needs no fading, so the volume is then left alone.
    if (engine::AudioSource* source = audioSource.get(); source && source->isPlaying()) source->volume = v;
    if (!(t < fadeDuration)) break;
    co_await engine::NextFrame();
    t += engine::Time::deltaTime();
  }

  // Ends a clip longer than the fade and undoes the lowered volume before the scene changes.
  StopSound();
  Finish();
}

void CutsceneController::Finish() {
  engine::World& world = gameObject().world();
  if (world.SceneExists(kNextScene)) {
    world.LoadScene(kNextScene);
    return;
  }
  engine::Log::Error(std::string("The colony scene \"") + kNextScene + "\" is missing: the cut-scene goes back to \"" +
                     kFallbackScene + "\"");
  // With neither scene present nothing is loaded and the cut-scene's scene stays open.
  if (world.SceneExists(kFallbackScene)) world.LoadScene(kFallbackScene);
}
