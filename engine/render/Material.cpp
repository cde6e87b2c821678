/*
 * Turns a blend mode into the state a material is drawn with, and gives access to that state by
 * property name as far as the shader exposes it. SetBlendMode copies one row of a fixed table over
 * the blend factors, depth write, keywords and queue; PrepareForDraw does the same once for a mode
 * that arrived as plain data. The texture name is resolved to a handle on request and cached, and
 * two shared default materials are built on first use.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_TYPE(Material, "Material");

namespace {
// Indexed by the BlendMode value, so the rows must stay in enum order and the limit of 4 in
// SettingsOf must match their number.
constexpr BlendModeSettings kBlendModes[] = {
    {BlendFactor::One, BlendFactor::Zero, true, false, false, false, -1},
    {BlendFactor::One, BlendFactor::Zero, true, true, false, false, RenderQueue::AlphaTest},
    {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, false, false, true, false, RenderQueue::Transparent},
    {BlendFactor::One, BlendFactor::OneMinusSrcAlpha, false, false, false, true, RenderQueue::Transparent},
};

bool ShaderHasBlendProperties(const std::string& shader) { return shader == "Standard" || shader == "Unlit"; }
}  // namespace

const BlendModeSettings* SettingsOf(BlendMode mode) {
  int i = static_cast<int>(mode);
  return i >= 0 && i < 4 ? &kBlendModes[i] : nullptr;
}

std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(*this);
  copy->SetAssetPath("");
  return copy;
}

int Material::renderQueue() const {
  if (render_queue >= 0) return render_queue;
  return shader == "Sprite" ? RenderQueue::Transparent : RenderQueue::Geometry;
}

bool Material::HasProperty(const std::string& name) const {
  if (name == "color" || name == "mainTexture") return shader == "Standard" || shader == "Unlit" || shader == "Sprite";
  if (name == "srcBlend" || name == "dstBlend" || name == "zWrite" || name == "cutoff" || name == "mode")
    return ShaderHasBlendProperties(shader);
  return false;
}

// "color" passes HasProperty but has no branch here, so it changes nothing. "mode" stores the
// number alone, without applying its table row as SetBlendMode does.
void Material::SetFloat(const std::string& name, float value) {
  if (!HasProperty(name)) return;
  if (name == "srcBlend") src_blend = static_cast<BlendFactor>(int(value));
  else if (name == "dstBlend") dst_blend = static_cast<BlendFactor>(int(value));
  else if (name == "zWrite") z_write = value != 0;
  else if (name == "cutoff") cutoff = value;
  else if (name == "mode") mode = static_cast<BlendMode>(int(value));
}

float Material::GetFloat(const std::string& name) const {
  if (!HasProperty(name)) return 0;
  if (name == "srcBlend") return float(static_cast<int>(src_blend));
  if (name == "dstBlend") return float(static_cast<int>(dst_blend));
  if (name == "zWrite") return z_write ? 1.0f : 0.0f;
  if (name == "cutoff") return cutoff;
  if (name == "mode") return float(static_cast<int>(mode));
  return 0;
}

void Material::EnableKeyword(const std::string& keyword) {
  if (!IsKeywordEnabled(keyword)) keywords.push_back(keyword);
}

void Material::DisableKeyword(const std::string& keyword) { std::erase(keywords, keyword); }

bool Material::IsKeywordEnabled(const std::string& keyword) const {
  return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

// Fade, for example, gives SrcAlpha / OneMinusSrcAlpha, no depth write, only "AlphaBlend" of the
// three keywords, and queue 3000. Keywords outside those three are kept.
void Material::SetBlendMode(BlendMode m) {
  const BlendModeSettings* s = SettingsOf(m);
  if (!s) return;
  mode_applied_ = true;
  mode = m;
  src_blend = s->src;
  dst_blend = s->dst;
  z_write = s->z_write;
  if (s->alpha_test) EnableKeyword("AlphaTest");
  else DisableKeyword("AlphaTest");
  if (s->alpha_blend) EnableKeyword("AlphaBlend");
  else DisableKeyword("AlphaBlend");
  if (s->premultiplied_alpha) EnableKeyword("PremultipliedAlpha");
  else DisableKeyword("PremultipliedAlpha");
  render_queue = s->render_queue;
}

void Material::PrepareForDraw() {
  if (mode_applied_) return;
  mode_applied_ = true;
  // Opaque is also the default value, so applying its row would overwrite blend fields that were
  // authored by hand or set by DefaultSpriteMaterial.
  if (mode != BlendMode::Opaque) SetBlendMode(mode);
}

TextureHandle Material::textureHandle() const {
  if (texture.empty()) return kWhiteTexture;
  if (loaded_texture_ != texture) {
    // Stored before loading, so a name that fails is not looked up again on each call; assigning a
    // different name triggers a new load.
    loaded_texture_ = texture;
    texture_handle_ = Textures::Load(texture);
  }
  return texture_handle_;
}

std::shared_ptr<Material> DefaultMaterial() {
  static auto m = [] {
    auto made = std::make_shared<Material>();
    TypeRegistry::Stamp(*made, TypeRegistry::Of<Material>());
    return made;
  }();
  return m;
}

std::shared_ptr<Material> DefaultSpriteMaterial() {
  static auto m = [] {
    auto made = std::make_shared<Material>();
    TypeRegistry::Stamp(*made, TypeRegistry::Of<Material>());
    // render_queue stays -1, so this shader name is what puts sprites in the transparent queue.
    made->shader = "Sprite";
    made->src_blend = BlendFactor::SrcAlpha;
    made->dst_blend = BlendFactor::OneMinusSrcAlpha;
    made->z_write = false;
    made->double_sided = true;
    return made;
  }();
  return m;
}

}  // namespace engine
