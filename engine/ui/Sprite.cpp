/*
 * Loads a sprite's image on first use and turns its pixel region into a size and texture
 * coordinates. ByName looks a sprite up as an asset or a bare image and shares one object per name
 * through a cache.
 */
#include "engine/ui/Sprite.h"

#include <map>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/ui/UITexture.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Sprite, "Sprite");

UITexture* Sprite::Texture() {
  if (!tried_) {
    // Set before loading, so a failed load is not repeated on each call. Changing `texture` after
    // the first call has no effect for the same reason.
    tried_ = true;
    if (!texture_ && !texture.empty()) texture_ = UITexture::FromContent(texture);
  }
  return texture_.get();
}

glm::vec2 Sprite::PixelSize() {
  if (rect.z > 0 && rect.w > 0) return {rect.z, rect.w};
  if (UITexture* t = Texture()) return {float(t->width()), float(t->height())};
  return {0, 0};
}

void Sprite::UV(glm::vec2& uv_min, glm::vec2& uv_max) {
  uv_min = {0, 0};
  uv_max = {1, 1};
  UITexture* t = Texture();
  if (!t || rect.z <= 0 || rect.w <= 0) return;
  const float w = float(t->width()), h = float(t->height());
  // rect counts y from the bottom and texture coordinates from the top, hence the flip: in an
  // image 100 high, y = 20 and height 30 give v from 0.5 to 0.8.
  uv_min = {rect.x / w, 1 - (rect.y + rect.w) / h};
  uv_max = {(rect.x + rect.z) / w, 1 - rect.y / h};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<UITexture> texture) {
  auto s = std::make_shared<Sprite>();
  TypeRegistry::Stamp(*s, TypeRegistry::Of<Sprite>());
  s->texture_ = std::move(texture);
  s->tried_ = true;
  return s;
}

std::shared_ptr<Sprite> Sprite::ByName(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;  // by content root and name
  const std::string key = Content::Root() + "|" + name;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Sprite> sprite;
  // Names with ".." are refused, as they could lead out of the sprite folders.
  if (!name.empty() && name.find("..") == std::string::npos) {
    if (FileExists(Content::Root() + "/assets/sprites/" + name + ".json")) sprite = Content::Load<Sprite>("sprites/" + name);
    if (!sprite && FileExists(Content::Root() + "/sprites/" + name + ".png")) {
      sprite = std::make_shared<Sprite>();
      TypeRegistry::Stamp(*sprite, TypeRegistry::Of<Sprite>());
      sprite->texture = "sprites/" + name + ".png";
    }
  }
  if (!sprite) Log::Warning("Unknown sprite \"" + name + "\"");
  // Misses are stored too: the warning comes once per name, and a file added later is not picked
  // up while the program runs.
  cache[key] = sprite;
  return sprite;
}

}  // namespace engine::ui
