#pragma once
// How a surface is drawn: shader, colour, texture, blending, depth write, render queue and
// keywords. A content asset (assets/materials/<name>.json, "@type": "Material") or an inline
// record in a renderer's "materials"; renderers share an asset until one asks for its own copy.
//
// Shaders:
//   "Standard"  lit by the directional light and the ambient light; properties "color",
//               "mainTexture", "srcBlend", "dstBlend", "zWrite", "cutoff", "mode"
//   "Unlit"     colour times texture, no lighting; the same properties
//   "Sprite"    the sprite renderer's default: "color" and "mainTexture", always alpha-blended
// Keywords change the shader: "AlphaTest" discards texels whose alpha is below `cutoff`,
// "AlphaBlend" and "PremultipliedAlpha" say how the colour meets the blend factors (with
// "PremultipliedAlpha" the shader multiplies colour by alpha, for factors One / OneMinusSrcAlpha).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/QuadBatch.h"

namespace engine {

// Blend factors, numbered as content and the game's material helpers use them.
enum class BlendFactor : int {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};

// The four ways a lit material is usually drawn.
enum class BlendMode : int { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

// Everything a blend mode sets.
struct BlendModeSettings {
  BlendFactor src;
  BlendFactor dst;
  bool z_write;
  bool alpha_test;
  bool alpha_blend;
  bool premultiplied_alpha;
  int render_queue;  // -1: the shader's own queue
};
// The table; nullptr for a value outside the four modes.
const BlendModeSettings* SettingsOf(BlendMode mode);

// Render queues: lower draws first. Up to 2500 counts as opaque (front to back, batched by
// state); above it as transparent (back to front).
struct RenderQueue {
  enum : int {
    Background = 1000,
    Geometry = 2000,
    AlphaTest = 2450,
    Transparent = 3000,
    Overlay = 4000,
    LastOpaque = 2500,
  };
};

class Material : public Asset {
 public:
  std::string shader = "Standard";
  Color color = Color::White();
  std::string texture;             // content/textures/<texture>.png; "" for none (white)
  glm::vec2 texture_scale{1, 1};   // tiling of the texture coordinates
  glm::vec2 texture_offset{0, 0};
  BlendFactor src_blend = BlendFactor::One;
  BlendFactor dst_blend = BlendFactor::Zero;
  bool z_write = true;
  float cutoff = 0.5f;             // alpha test threshold
  int render_queue = -1;           // -1: the shader's queue (2000; sprites 3000)
  bool double_sided = false;       // no back-face culling
  std::vector<std::string> keywords;
  // The last mode set through SetBlendMode. Authored ("mode": "Fade"), a mode other than
  // Opaque is applied once, before the material is first drawn, over the fields above.
  BlendMode mode = BlendMode::Opaque;

  // A separate copy (a renderer's own material, a preview's see-through copy).
  std::shared_ptr<Material> Clone() const;

  // The queue in effect: render_queue, or the shader's when it is -1.
  int renderQueue() const;
  bool isTransparent() const { return renderQueue() > RenderQueue::LastOpaque; }

  // Named properties, as far as the shader exposes them.
  bool HasProperty(const std::string& name) const;
  bool HasColor() const { return HasProperty("color"); }
  // Numbers: "srcBlend", "dstBlend", "zWrite" (0/1), "cutoff", "mode". Unknown names are ignored
  // (Set) or read as 0 (Get).
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInt(const std::string& name, int value) { SetFloat(name, float(value)); }
  int GetInt(const std::string& name) const { return int(GetFloat(name)); }

  void EnableKeyword(const std::string& keyword);
  void DisableKeyword(const std::string& keyword);
  bool IsKeywordEnabled(const std::string& keyword) const;

  // Applies the table row of `mode`; a value outside the four modes changes nothing.
  void SetBlendMode(BlendMode mode);

  // The device texture to draw with (loads the named texture on first use).
  TextureHandle textureHandle() const;
  // Called by the renderer before drawing: applies an authored mode once.
  void PrepareForDraw();

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Asset::Describe(t);
    t.Field("shader", &Material::shader);
    t.Field("color", &Material::color);
    t.Field("texture", &Material::texture);
    t.Field("texture_scale", &Material::texture_scale);
    t.Field("texture_offset", &Material::texture_offset);
    t.Field("src_blend", &Material::src_blend);
    t.Field("dst_blend", &Material::dst_blend);
    t.Field("z_write", &Material::z_write);
    t.Field("cutoff", &Material::cutoff);
    t.Field("render_queue", &Material::render_queue);
    t.Field("double_sided", &Material::double_sided);
    t.Field("keywords", &Material::keywords);
    t.Field("mode", &Material::mode);
  }

 private:
  bool mode_applied_ = false;
  mutable std::string loaded_texture_;
  mutable TextureHandle texture_handle_ = kWhiteTexture;
};

// The shared default materials: lit white, and the sprite material.
std::shared_ptr<Material> DefaultMaterial();
std::shared_ptr<Material> DefaultSpriteMaterial();

}  // namespace engine

template <>
struct engine::EnumNames<engine::BlendFactor> {
  static constexpr std::pair<const char*, engine::BlendFactor> values[] = {
      {"Zero", engine::BlendFactor::Zero},
      {"One", engine::BlendFactor::One},
      {"DstColor", engine::BlendFactor::DstColor},
      {"SrcColor", engine::BlendFactor::SrcColor},
      {"OneMinusDstColor", engine::BlendFactor::OneMinusDstColor},
      {"SrcAlpha", engine::BlendFactor::SrcAlpha},
      {"OneMinusSrcColor", engine::BlendFactor::OneMinusSrcColor},
      {"DstAlpha", engine::BlendFactor::DstAlpha},
      {"OneMinusDstAlpha", engine::BlendFactor::OneMinusDstAlpha},
      {"SrcAlphaSaturate", engine::BlendFactor::SrcAlphaSaturate},
      {"OneMinusSrcAlpha", engine::BlendFactor::OneMinusSrcAlpha},
  };
};

template <>
struct engine::EnumNames<engine::BlendMode> {
  static constexpr std::pair<const char*, engine::BlendMode> values[] = {
      {"Opaque", engine::BlendMode::Opaque},
      {"Cutout", engine::BlendMode::Cutout},
      {"Fade", engine::BlendMode::Fade},
      {"Transparent", engine::BlendMode::Transparent},
  };
};
