#include "colony/input/TheCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "colony/core/TheAudio.h"
#include "colony/input/TheControls.h"
#include "colony/input/TheControlsMobile.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/window/Screen.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TheCamera, "TheCamera");

engine::PerWorld<engine::Ref<TheCamera>> TheCamera::instance;

namespace {

std::string Text(const glm::vec3& v) { return engine::format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z); }

// Euler degrees brought into 0 ... 360, as the pose lines show them.
glm::vec3 Wrapped(glm::vec3 degrees) {
  for (int i = 0; i < 3; ++i) {
    float d = std::fmod(degrees[i], 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -0.0001 has just become 359.9999, which would print as 360.00,
    // so it is shown as 0.
    if (d >= 360.0f - 0.0005f) d = 0;
    degrees[i] = d;
  }
  return degrees;
}

}  // namespace

TheCamera* TheCamera::Get() {
  if (!instance)
    if (engine::World* world = engine::World::CurrentOrNull()) instance.Reset(world->FindObjectOfType<TheCamera>());
  return instance.get();
}

engine::Camera* TheCamera::GetCamera() {
  TheCamera* camera = Get();
  return camera ? camera->cam.get() : nullptr;
}

void TheCamera::OnCreate() {
  instance.Reset(this);
  cam.Reset(GetComponent<engine::Camera>());
  // The first view shows the starting zoom, also in a window that has no focus yet.
  if (engine::Camera* camera = cam.get()) camera->field_of_view = FieldOfViewAt(current_zoom);
  ForceInitialPosition();
  LogPose("Awake");
}

void TheCamera::OnFirstFrame() {
  ForceInitialPosition();
  LogPose("Start");
  if (TheAudio* audio = TheAudio::Get(); audio && !audio->listener) audio->listener.Reset(&gameObject());
}

void TheCamera::OnRemove() {
  // Another TheCamera may have taken over the instance in its OnCreate, so removing this one must
  // not clear that registration.
  if (instance.get() == this) instance.Reset();
}

void TheCamera::ForceInitialPosition() {
  transform().SetPosition(initialPosition);
  transform().SetRotation(engine::QuatFromEuler(initialRotation));
  engine::Log::Info(engine::format("ForceInitialPosition - Set position: {0}, rotation: {1}", Text(initialPosition),
                                   Text(initialRotation)));
}

void TheCamera::LogPose(const char* when) const {
  engine::Log::Info(engine::format("{0} - Camera position: {1}, rotation: {2}", when, Text(transform().position()),
                                   Text(Wrapped(transform().eulerAngles()))));
}

float TheCamera::FieldOfViewAt(float zoom) const {
  const float span = zoom_out_max + zoom_in_max;
  const float t = span != 0 ? (zoom_out_max + zoom) / span : 1.0f;
  if (!(t >= 0)) return fov_wide;
  return fov_wide - (fov_wide - fov_narrow) * std::min(t, 1.0f);
}

glm::vec3 TheCamera::DragOffset(const glm::vec2& pixels) const {
  if (pixels == glm::vec2(0.0f)) return glm::vec3(0.0f);
  const engine::Camera* camera = cam.get();
  const float height = float(engine::Screen::height());
  if (!camera || height <= 0) return glm::vec3(0.0f);
  // The ground under the middle of the view keeps under the pointer: world units per pixel at
  // the distance where the view's axis meets the ground (y = 0).
  const glm::quat rot = transform().rotation();
  const glm::vec3 forward = rot * glm::vec3(0, 0, 1), right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0);
  float distance = kDragFallbackDistance;
  if (forward.y < -0.01f) distance = std::min(transform().position().y / -forward.y, kDragMaxDistance);
  distance = std::max(distance, 1.0f);
  const float per_pixel = 2 * distance * std::tan(glm::radians(camera->field_of_view) / 2) / height;
  // Grab and pull: the view moves against the pointer, within the x-y plane it pans in.
  const float dx = -pixels.x * per_pixel * right.x;
  const float dy = -pixels.y * per_pixel / std::max(up.y, 0.3f);
  return glm::vec3(dx, dy, 0.0f);
}

void TheCamera::OnLateUpdate() {
  if (!engine::Input::hasFocus()) return;
  const TheControls* controls = TheControls::Get();
  const TheControlsMobile* mobile = TheControlsMobile::Get();
  glm::vec2 move(0.0f);
  float zoom = 0;
  if (controls) {
    move += controls->move;
    zoom += controls->mouse_scroll;
  }
  if (mobile) {
    move += mobile->pan_value;
    zoom += mobile->zoom_value;
  }
  const glm::vec2 v = move * move_speed * engine::Time::deltaTime();
  const glm::vec3 old = transform().position();
  glm::vec3 pos = old + glm::vec3(v.x, v.y, 0.0f);
  if (controls) pos += DragOffset(controls->drag_move);

  const float next = current_zoom + zoom * zoom_speed;
  float zoomed = std::clamp(std::isfinite(next) ? next : current_zoom, -zoom_out_max, zoom_in_max);
  // A zoom out goes no wider than the ground the view keeps to allows.
  if (zoomed < current_zoom) {
    const float limit = Outside(old, current_zoom) + kViewSlack;
    if (Outside(old, zoomed) > limit) {
      float ok = current_zoom, too_far = zoomed;
      for (int i = 0; i < 12; ++i) {
        const float mid = (ok + too_far) / 2;
        (Outside(old, mid) > limit ? too_far : ok) = mid;
      }
      zoomed = ok;
    }
  }
  current_zoom = zoomed;
  if (engine::Camera* camera = cam.get()) camera->field_of_view = FieldOfViewAt(current_zoom);

  // min before max, so a rectangle authored the wrong way round still holds the camera.
  pos.x = std::max(std::min(pos.x, maxX), minX);
  pos.y = std::max(std::min(pos.y, maxY), minY);
  // Nor is a pan that would: along one axis if the other still may, else not at all.
  const float now = Outside(old, current_zoom) + kViewSlack;
  if (Outside(pos, current_zoom) > now) {
    const glm::vec3 along_x(pos.x, old.y, pos.z), along_y(old.x, pos.y, pos.z);
    if (Outside(along_x, current_zoom) <= now) pos = along_x;
    else if (Outside(along_y, current_zoom) <= now) pos = along_y;
    else pos = glm::vec3(old.x, old.y, pos.z);
  }
  transform().SetPosition(pos);
}

float TheCamera::Outside(const glm::vec3& position, float zoom) const {
  const GroundRect ground{view_min, view_max};
  if (!ground.IsSet()) return 0;
  const engine::Camera* camera = cam.get();
  float aspect = camera ? camera->aspect : 0;
  if (aspect <= 0) {
    const int h = engine::Screen::height();
    aspect = h > 0 ? float(engine::Screen::width()) / float(h) : 16.0f / 9.0f;
  }
  return ViewOutside(position, transform().rotation(), FieldOfViewAt(zoom), aspect, ground);
}

}  // namespace Quarrow
