#pragma once
// The renderer of one world, a WorldSystem: after the late step it builds what every camera
// sees (RenderFrame.h) and, when a graphics device exists, draws it and then the screen-space
// quads. It only reads the scene. Headless, with nothing to draw on, it builds the frame only when
// it is read (lastFrame, a renderer's visibility), from the scene as it then stands.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class Outline;
class SpriteRenderer;
class WorldText;
class World;

class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;
  static RenderSystem* Of(World& world);

  int Order() const override { return kRenderSystemOrder; }
  void Render() override;
  void SceneUnloading(const std::string& scene) override;

  RenderSettings& settings() { return settings_; }
  QuadBatch& quads() { return quads_; }
  // The last frame built by Render; a headless one that was left unbuilt is built now.
  const RenderFrame& lastFrame();
  const FrameStats& lastFrameStats() { return lastFrame().stats; }
  // Builds the frame Render left unbuilt, if any (for a renderer asked whether it was seen).
  static void BuildPendingFrameOf(World& world);

  // Builds the whole frame for a target size now, without drawing (Render does this too).
  void BuildFrame(glm::ivec2 target_size, RenderFrame& out);
  // What one camera sees on a target of that size.
  void BuildCameraFrame(const Camera& camera, glm::ivec2 target_size, CameraFrame& out);

  std::vector<Camera*> CamerasByDepth() const;
  Light* FirstDirectionalLight() const;

  // Registration by the components as they are enabled and disabled.
  void Add(Camera* c) { cameras_.push_back(c); }
  void Remove(Camera* c) { std::erase(cameras_, c); }
  void Add(Light* l) { lights_.push_back(l); }
  void Remove(Light* l) { std::erase(lights_, l); }
  void Add(MeshRenderer* r) { meshes_.push_back(r); }
  void Remove(MeshRenderer* r) { std::erase(meshes_, r); }
  void Add(SpriteRenderer* s) { sprites_.push_back(s); }
  void Remove(SpriteRenderer* s) { std::erase(sprites_, s); }
  void Add(Outline* o) { outlines_.push_back(o); }
  void Remove(Outline* o) { std::erase(outlines_, o); }
  void Add(WorldText* t) { texts_.push_back(t); }
  void Remove(WorldText* t) { std::erase(texts_, t); }

 private:
  void BuildShadows(const CameraFrame& view, float aspect, const Camera& camera, ShadowSetup& out);
  void DrawWorldTexts(const RenderFrame& frame);
  void FinishFrame();
  void BuildPendingFrame();

  World& world_;
  RenderSettings settings_;
  QuadBatch quads_;
  RenderFrame frame_;
  std::optional<glm::ivec2> pending_target_;  // set while the last frame is still to be built
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<Outline*> outlines_;
  std::vector<WorldText*> texts_;
};

}  // namespace engine
