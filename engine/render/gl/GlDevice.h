#pragma once
// The GL graphics device: draws RenderFrames with instanced batches, a shadow map for the
// directional light, stencil outlines and the screen-space quad pass. Needs a current GL 3.3
// core or GLES 3.0 context for its whole life.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class GlDevice : public GraphicsDevice {
 public:
  // nullptr (with `error`) when the context lacks what the renderer needs.
  static std::unique_ptr<GlDevice> Create(std::string& error);
  ~GlDevice() override;

  void DrawFrame(const RenderFrame& frame) override;

  // Renders into an offscreen target of this size from now on (screenshots, tests); a size of
  // 0 goes back to the window's own framebuffer.
  bool UseOffscreenTarget(glm::ivec2 size);
  // The pixels of the current target, RGBA, top row first.
  std::vector<uint8_t> ReadPixels() const;
  glm::ivec2 targetSize() const { return target_size_; }
  // For the window's framebuffer: its size in pixels.
  void SetWindowSize(glm::ivec2 size);

  const std::string& description() const { return description_; }

 private:
  GlDevice() = default;
  struct Program;
  struct GpuMesh;
  bool Init(std::string& error);
  Program* SceneProgram(const DrawState& state, bool shadows);
  Program* Compile(const std::string& name, const std::string& defines, const char* vs, const char* fs);
  GpuMesh* MeshFor(const MeshData* mesh);
  unsigned TextureFor(TextureHandle handle);
  void BindTarget();
  void UploadInstances(const std::vector<DrawInstance>& instances);
  void BindInstanceAttributes(uint32_t first);
  void DrawCamera(const RenderFrame& frame, const CameraFrame& camera);
  void DrawShadowMap(const ShadowSetup& shadow);
  void DrawOutlines(const CameraFrame& camera);
  void DrawQuads(const QuadBatch::Frame& quads);
  void ApplyState(const DrawState& state);

  std::string description_;
  std::map<std::string, std::unique_ptr<Program>> programs_;
  std::map<const MeshData*, std::unique_ptr<GpuMesh>> meshes_;
  unsigned instance_buffer_ = 0;
  size_t instance_capacity_ = 0;
  unsigned quad_vao_ = 0, quad_buffer_ = 0;
  unsigned shadow_fbo_ = 0, shadow_texture_ = 0;
  int shadow_size_ = 2048;
  unsigned target_fbo_ = 0, target_color_ = 0, target_depth_ = 0;
  glm::ivec2 target_size_{0};
  glm::ivec2 window_size_{0};
  glm::ivec2 frame_screen_{1};  // the screen size quads are given in
  bool offscreen_ = false;
};

}  // namespace engine
