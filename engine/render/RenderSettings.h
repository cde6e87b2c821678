#pragma once
// The scene-wide lighting values: ambient light that reaches every lit surface. Each world keeps
// its own; loading a scene puts the defaults back before the new scene's SceneRenderSettings
// (if any) applies its authored values.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

struct RenderSettings {
  Color ambient_color{0.42f, 0.45f, 0.52f, 1.0f};
  float ambient_intensity = 1.0f;
  float shadow_distance = 60.0f;  // shadows are drawn this far from the camera

  // The current world's settings.
  static RenderSettings& Current();
  // ambient_color x ambient_intensity.
  glm::vec3 ambient() const { return glm::vec3(ambient_color.r, ambient_color.g, ambient_color.b) * ambient_intensity; }
};

// Authors a scene's render settings: applied when created.
class SceneRenderSettings : public Component {
 public:
  Color ambient_color{0.42f, 0.45f, 0.52f, 1.0f};
  float ambient_intensity = 1.0f;
  float shadow_distance = 60.0f;

  void OnCreate() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("ambient_color", &SceneRenderSettings::ambient_color);
    t.Field("ambient_intensity", &SceneRenderSettings::ambient_intensity);
    t.Field("shadow_distance", &SceneRenderSettings::shadow_distance);
  }
};

}  // namespace engine
