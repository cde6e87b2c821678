#pragma once
// A directional light: parallel rays along its object's forward axis, like the sun. The renderer
// lights with the first enabled one (in creation order) and casts its shadows.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  Color color = Color::White();
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadow_strength = 1.0f;  // 0 no darkening in shadow, 1 shadowed areas get ambient light only

  // The direction the light travels (its forward axis).
  glm::vec3 direction() const;

  // The scene's first enabled directional light, or nullptr.
  static Light* FirstDirectional();

  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("shadows", &Light::shadows);
    t.Field("shadow_strength", &Light::shadow_strength);
  }
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::LightShadows> {
  static constexpr std::pair<const char*, engine::LightShadows> values[] = {
      {"None", engine::LightShadows::None},
      {"Hard", engine::LightShadows::Hard},
      {"Soft", engine::LightShadows::Soft},
  };
};
