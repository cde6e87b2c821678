/*
 * Moves a material's colour along a triangle wave between the recorded start colour and the
 * highlight. An object with no material on its first frame is left alone from then on.
 */
#include "house/Highlight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

ENGINE_REGISTER_TYPE(Highlight, "Highlight");

void Highlight::OnFirstFrame() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>())
    if (engine::Material* m = renderer->material()) {
      start_ = m->color;
      hasMaterial_ = true;
    }
}

void Highlight::OnUpdate() {
  if (!hasMaterial_) return;
  auto* renderer = GetComponent<engine::MeshRenderer>();
  engine::Material* m = renderer ? renderer->material() : nullptr;
  if (!m) return;
  const float half = blinkDuration / 2;
  // Written as a negation so that NaN is caught along with zero and negative durations; the colour
  // then stays at the highlight and nothing is divided by half.
  if (!(half > 0)) {
    m->color = highlightColor;
    return;
  }
  elapsed_ = std::fmod(elapsed_ + engine::Time::deltaTime(), blinkDuration);
  // With a blinkDuration of 1, t is 0.5 at 0.25 s, 1 at 0.5 s and 0.5 again at 0.75 s.
  const float t = elapsed_ < half ? elapsed_ / half : 1 - (elapsed_ - half) / half;
  m->color = engine::Color::Lerp(start_, highlightColor, std::clamp(t, 0.0f, 1.0f));
}
