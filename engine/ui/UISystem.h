#pragma once
// The canvas user interface of a world: every frame it lays out the canvases, reads the pointer
// and routes pointer events to UI elements and (through the physics hook) to world colliders,
// and at render time turns the canvases into textured quads for the renderer's painter.
// Headless worlds run all of it but the painting, so tests click buttons and read labels.
//
// Frame: BeginFrame lays out and routes pointer events (before the components' updates), so
// handlers see this frame's input; Render lays out again (after late updates) and paints.
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/PointerState.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

struct UIHit {
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  float distance = 0;  // along the camera ray, world canvases only
};

class UISystem : public WorldSystem {
 public:
  explicit UISystem(World& world);

  static UISystem* Of(World& world);
  // The current world's, or nullptr.
  static UISystem* Current();

  // After input (which reads the device in its BeginFrame) and after the 3D renderer.
  int Order() const override { return 100; }
  void BeginFrame() override;
  void Render() override;
  void SceneUnloading(const std::string& scene) override { router_.Reset(); }

  // ---- screen (pixels): the engine's Screen, which the window keeps up to date
  glm::vec2 screenSize() const;
  void SetScreenSize(const glm::vec2& size);

  // ---- pointer input: the engine's Input (mouse and touches) unless replaced
  using PointerSource = std::function<PointerState()>;
  void SetPointerSource(PointerSource source) { source_ = std::move(source); }
  // Taking the scripted pointer makes it this world's only pointer (tests, tools).
  ScriptedPointer& scriptedPointer() {
    use_scripted_ = true;
    return scripted_;
  }
  // Routes the current pointer state now (BeginFrame does it every frame).
  void ProcessPointers();

  // ---- queries
  // Whether a pointer is over a UI element that blocks it (world input ignores such taps).
  bool IsPointerOverUI() const { return router_.AnyOverUI(); }
  bool IsPointerOverUI(int pointer_id) const { return router_.IsOverUI(pointer_id); }
  // The topmost UI element at a screen point that takes the pointer.
  std::optional<UIHit> RaycastUI(const glm::vec2& screen) const;
  // What a pointer is over now (UI element or world object).
  GameObject* HoveredObject(int pointer_id = kMousePointerId) const { return router_.Target(pointer_id); }

  // ---- canvases
  // Places every object of every active canvas now.
  void UpdateLayout();
  // Root canvases in draw order: world-space ones, then screen ones by sorting order.
  std::vector<Canvas*> RootCanvases() const;
  std::vector<CanvasDrawList> BuildDrawLists();
  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);

  // The renderer's painter for a frame's canvases; without one nothing is painted (and no glyph
  // is rasterized).
  using Painter = std::function<void(World& world, std::vector<CanvasDrawList>& lists)>;
  static void SetPainter(Painter painter);

 private:
  PointerTarget RaycastPointer(const glm::vec2& screen) const;

  World& world_;
  PointerSource source_;
  ScriptedPointer scripted_;
  bool use_scripted_ = false;
  PointerRouter router_;
  std::vector<Ref<Canvas>> canvases_;  // registration order
};

}  // namespace engine::ui
