#pragma once
// The rectangle of a user-interface object, placed in its parent's rectangle:
//   anchors   normalized corners of the parent's rectangle the object's corners follow
//             (anchor_min == anchor_max: a fixed-size object pinned to one parent point)
//   pivot     normalized point of the object's own rectangle that the position refers to and
//             that scale and rotation turn around
//   anchored_position  offset of the pivot from the anchor reference point, parent units
//   size_delta         size minus the anchors' span ( = the size when the anchors meet)
// The object's engine Transform stays its transform: scale and rotation are the Transform's
// localScale and localRotation, and the canvas writes localPosition (x, y) from the values above
// every frame, so move UI objects through this component (SetPosition keeps working in world
// or screen terms). Under a screen canvas world units are screen pixels.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 anchor_min{0.5f};
  glm::vec2 anchor_max{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchored_position{0};
  glm::vec2 size_delta{100};

  // The rectangle in its own units, relative to the pivot.
  Rect rect() const;
  glm::vec2 size() const { return rect().size; }
  // Keeps the anchors; changes size_delta so that the size becomes `size`.
  void SetSize(const glm::vec2& size);
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Pins the object to one parent point (both anchors there), keeping its current size.
  void SetAnchors(const glm::vec2& min, const glm::vec2& max);

  // The nearest rect transform above, and the root canvas the object is drawn on.
  RectTransform* parentRect() const;
  Canvas* rootCanvas() const;

  // Writes localPosition (x, y) from the anchors and the parent's rectangle; the root canvas
  // places itself. Runs for every object in the canvas pass; call it after changing values when
  // the world position is needed in the same frame (position() does).
  void ApplyLayout();
  // World position of the pivot (screen pixels under a screen canvas), up to date.
  glm::vec3 position();
  // Moves the pivot to a world point by changing anchored_position.
  void SetPosition(const glm::vec3& world);
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(glm::vec3 out[4]);
  // A world point in the rectangle's own units (the inverse of the transform chain, z dropped).
  glm::vec2 WorldToLocal(const glm::vec3& world) const;
  glm::vec3 LocalToWorld(const glm::vec2& local) const;
  // A screen point in own units, through the canvas (false when the point misses the plane of a
  // world-space canvas or there is no canvas).
  bool ScreenPointToLocal(const glm::vec2& screen, glm::vec2& local) const;
  // Where a ray meets the rectangle's plane, in own units; false when it runs parallel or the
  // plane lies behind its origin. `distance` (optional) is along the ray.
  bool RayToLocal(const glm::vec3& origin, const glm::vec3& direction, glm::vec2& local, float* distance = nullptr) const;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("anchor_min", &RectTransform::anchor_min);
    t.Field("anchor_max", &RectTransform::anchor_max);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchored_position", &RectTransform::anchored_position);
    t.Field("size_delta", &RectTransform::size_delta);
  }

 private:
  // The root canvas rectangle's size comes from the screen.
  glm::vec2 AnchorReference(const Rect& parent) const;
  void ApplyChain();
};

// The object's rect transform, added when it has none (graphics, canvases and layout groups add
// theirs when created, so content may leave it out for a default one).
RectTransform& EnsureRectTransform(GameObject& object);

}  // namespace engine::ui
