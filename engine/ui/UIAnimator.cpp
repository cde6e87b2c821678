/*
 * Plays one clip at a time by advancing a clock and writing interpolated key values straight into
 * the target objects' components. Play picks a clip and applies its first pose at once; OnUpdate
 * then moves the clock, and Sample asks Evaluate for the value of each track. The playing clip is
 * held as an index into clips, so reordering that vector during playback changes what plays.
 */
#include "engine/ui/UIAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(UIAnimator, "UIAnimator");

namespace {

// A short key repeats its last number: {0.5} read at index 2 gives 0.5. The fallback serves only a
// key without numbers.
float ValueAt(const std::vector<float>& v, size_t i, float fallback) {
  if (v.empty()) return fallback;
  return i < v.size() ? v[i] : v.back();
}

std::vector<float> Evaluate(const TweenTrack& track, float t) {
  const auto& keys = track.keys;
  if (keys.empty()) return {};
  // Times outside the keys hold the first or last value, so a track shorter than its clip rests on
  // its final key.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const TweenKey& a = keys[i - 1];
  const TweenKey& b = keys[i];
  // With keys at 1 s and 3 s, t = 1.5 gives u = 0.25, which EaseInOut turns into 0.15625.
  float u = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
  if (track.ease == TweenEase::Step) u = 0;
  else if (track.ease == TweenEase::EaseInOut) u = u * u * (3 - 2 * u);
  const size_t n = std::max(a.value.size(), b.value.size());
  std::vector<float> out(n);
  for (size_t k = 0; k < n; ++k) {
    const float va = ValueAt(a.value, k, 0), vb = ValueAt(b.value, k, 0);
    out[k] = va + (vb - va) * u;
  }
  return out;
}

}  // namespace

float TweenClip::Length() const {
  float length = 0;
  // Looks only at the last key of each track, so keys must be in time order.
  for (const TweenTrack& t : tracks)
    if (!t.keys.empty()) length = std::max(length, t.keys.back().time);
  return length;
}

void UIAnimator::Play(const std::string& clip) {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == clip) {
      playing_ = int(i);
      time_ = 0;
      Sample(clips[i], 0);
      return;
    }
  Log::Warning("UIAnimator on \"" + gameObject().name() + "\" has no clip \"" + clip + "\"");
}

void UIAnimator::Stop() { playing_ = -1; }

std::string UIAnimator::currentClip() const { return playing_ >= 0 ? clips[size_t(playing_)].name : std::string(); }

void UIAnimator::OnFirstFrame() {
  if (!play_on_start.empty() && playing_ < 0) Play(play_on_start);
}

void UIAnimator::OnUpdate() {
  if (playing_ < 0 || size_t(playing_) >= clips.size()) {
    playing_ = -1;
    return;
  }
  const TweenClip& clip = clips[size_t(playing_)];
  const float dt = unscaled_time ? Time::unscaledDeltaTime() : Time::deltaTime();
  time_ += dt * (std::isfinite(clip.speed) ? clip.speed : 1);
  const float length = clip.Length();
  if (time_ >= length) {
    if (clip.loop && length > 0) {
      // Keeps the overshoot so that loops stay in step: a 2 s clip whose clock reaches 2.3 s goes
      // on from 0.3 s.
      time_ = std::fmod(time_, length);
    } else {
      // The last step usually overshoots, so the end pose is applied explicitly. playing_ is
      // cleared before Play so that a next naming no existing clip leaves the animator stopped.
      Sample(clip, length);
      playing_ = -1;
      if (!clip.next.empty()) Play(clip.next);
      return;
    }
  }
  Sample(clip, time_);
}

void UIAnimator::Sample(const TweenClip& clip, float t) {
  for (const TweenTrack& track : clip.tracks) {
    GameObject* target = track.target.empty() ? &gameObject() : gameObject().FindChild(track.target);
    // A path that finds no child skips its track without a warning; the other tracks still run.
    if (!target) continue;
    const std::vector<float> v = Evaluate(track, t);
    if (v.empty()) continue;
    switch (track.property) {
      case TweenProperty::Alpha:
        if (auto* g = target->GetComponent<CanvasGroup>()) g->alpha = v[0];
        else if (auto* gr = target->GetComponent<Graphic>()) gr->color.a = v[0];
        break;
      case TweenProperty::Scale:
        target->transform().SetLocalScale(v.size() == 1 ? glm::vec3(v[0], v[0], v[0])
                                                         : glm::vec3(v[0], ValueAt(v, 1, 1), v.size() > 2 ? v[2] : 1.0f));
        break;
      case TweenProperty::AnchoredPosition:
        if (auto* rt = target->GetComponent<RectTransform>()) rt->anchored_position = {v[0], ValueAt(v, 1, 0)};
        break;
      case TweenProperty::Color:
        if (auto* gr = target->GetComponent<Graphic>())
          gr->color = {v[0], ValueAt(v, 1, 0), ValueAt(v, 2, 0), v.size() > 3 ? v[3] : gr->color.a};
        break;
      case TweenProperty::Rotation:
        target->transform().SetLocalEulerAngles({0, 0, v[0]});
        break;
      case TweenProperty::FillAmount:
        if (auto* img = target->GetComponent<Image>()) img->fill_amount = v[0];
        break;
      case TweenProperty::Active:
        if (target != &gameObject() && target->activeSelf() != (v[0] > 0.5f)) target->SetActive(v[0] > 0.5f);
        break;
    }
  }
}

}  // namespace engine::ui
