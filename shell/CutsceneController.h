#pragma once
// The cut-scene between the house run and the colony ("StartCutscene"), one timed sequence
// started on the first frame:
//   1. `firstDuration` s: the siren sounds while `firstImage` pans from (-200, 0) to (0, 0) and
//      shrinks from 1.4 to 1;
//   2. `fadeDuration` s: the explosion; `secondImage` fades out and uncovers `thirdImage`;
//   3. `fadeDuration` s: `thirdImage` darkens to black and the sound with it;
// then the colony scene opens. With the defaults that is 5 + 3 + 3 = 11 seconds. A phase of zero
// (or negative) length is over at once. A missing clip or image is skipped; a missing colony
// scene is logged and the menu opens instead.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Image;
}

class CutsceneController : public engine::Component {
 public:
  static constexpr const char* kNextScene = "NewBunker";
  static constexpr const char* kFallbackScene = "Menu";

  engine::Ref<engine::ui::Image> firstImage;
  engine::Ref<engine::ui::Image> secondImage;
  engine::Ref<engine::ui::Image> thirdImage;
  engine::Ref<engine::AudioSource> audioSource;  // made on this object when not authored
  std::shared_ptr<engine::AudioClip> sirenClip;
  std::shared_ptr<engine::AudioClip> bombClip;
  float firstDuration = 5;  // seconds
  float fadeDuration = 3;   // seconds, each of the two fades

  // Puts the clip on the cut-scene's channel and starts it; nothing without a channel or clip.
  void PlaySound(std::shared_ptr<engine::AudioClip> clip);
  // Stops the channel and puts its volume back to 1.
  void StopSound();

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("firstImage", &CutsceneController::firstImage);
    t.Field("secondImage", &CutsceneController::secondImage);
    t.Field("thirdImage", &CutsceneController::thirdImage);
    t.Field("audioSource", &CutsceneController::audioSource);
    t.Field("sirenClip", &CutsceneController::sirenClip);
    t.Field("bombClip", &CutsceneController::bombClip);
    t.Field("firstDuration", &CutsceneController::firstDuration);
    t.Field("fadeDuration", &CutsceneController::fadeDuration);
    t.Method("StopSound", &CutsceneController::StopSound);
  }

 private:
  engine::Routine Sequence();
  void Finish();
};
