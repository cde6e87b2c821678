#pragma once
// A small keyframe player for interface effects (a warning banner sliding in, a slot's "gain"
// pulse). Clips are authored as tracks of keys on properties of the object or of children
// below it; Play restarts a clip from its beginning, SetTrigger plays the clip of that name.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {

enum class TweenProperty {
  Alpha,             // the target's CanvasGroup alpha, else its graphic's colour alpha
  Scale,             // Transform localScale: 1 value uniform, 2 x y, 3 x y z
  AnchoredPosition,  // RectTransform anchored_position (x, y)
  Color,             // graphic colour (r, g, b[, a])
  Rotation,          // degrees around the z axis
  FillAmount,        // an image's fill amount
  Active,            // the target object is active while the value is above 0.5
};
enum class TweenEase { Linear, EaseInOut, Step };

struct TweenKey {
  float time = 0;  // seconds from the clip's start
  std::vector<float> value;
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("time", &TweenKey::time);
    t.Field("value", &TweenKey::value);
  }
};

struct TweenTrack {
  std::string target;  // path below the animator's object ("Banner/Text"); "" for the object itself
  TweenProperty property = TweenProperty::Alpha;
  TweenEase ease = TweenEase::Linear;
  std::vector<TweenKey> keys;  // by time
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("target", &TweenTrack::target);
    t.Field("property", &TweenTrack::property);
    t.Field("ease", &TweenTrack::ease);
    t.Field("keys", &TweenTrack::keys);
  }
};

struct TweenClip {
  std::string name;
  std::vector<TweenTrack> tracks;
  bool loop = false;
  float speed = 1;
  std::string next;  // played when this one ends ("" for none)
  float Length() const;
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("name", &TweenClip::name);
    t.Field("tracks", &TweenClip::tracks);
    t.Field("loop", &TweenClip::loop);
    t.Field("speed", &TweenClip::speed);
    t.Field("next", &TweenClip::next);
  }
};

class UIAnimator : public Component {
 public:
  std::vector<TweenClip> clips;
  std::string play_on_start;   // clip played on the first frame ("" for none)
  bool unscaled_time = false;  // keeps playing while the game's time scale is 0

  // From the beginning; an unknown clip logs a warning and stops nothing.
  void Play(const std::string& clip);
  void SetTrigger(const std::string& name) { Play(name); }
  void Stop();
  bool IsPlaying() const { return playing_ >= 0; }
  std::string currentClip() const;
  float clipTime() const { return time_; }

  void OnFirstFrame() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("clips", &UIAnimator::clips);
    t.Field("play_on_start", &UIAnimator::play_on_start);
    t.Field("unscaled_time", &UIAnimator::unscaled_time);
    t.Method("Play", &UIAnimator::Play);
    t.Method("SetTrigger", &UIAnimator::SetTrigger);
    t.Method("Stop", &UIAnimator::Stop);
  }

 private:
  void Sample(const TweenClip& clip, float t);
  int playing_ = -1;
  float time_ = 0;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::TweenProperty> {
  using T = engine::ui::TweenProperty;
  static constexpr std::pair<const char*, T> values[] = {
      {"Alpha", T::Alpha},       {"Scale", T::Scale},       {"AnchoredPosition", T::AnchoredPosition},
      {"Color", T::Color},       {"Rotation", T::Rotation}, {"FillAmount", T::FillAmount},
      {"Active", T::Active}};
};
template <>
struct engine::EnumNames<engine::ui::TweenEase> {
  using T = engine::ui::TweenEase;
  static constexpr std::pair<const char*, T> values[] = {{"Linear", T::Linear}, {"EaseInOut", T::EaseInOut}, {"Step", T::Step}};
};
