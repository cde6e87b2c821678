#pragma once
// What one rendered frame consists of, built from the scene by the RenderSystem the same way
// with or without a graphics device: per camera, the sorted and batched draws, the shadow
// casters and the outlines; then the screen-space quads. The GL backend executes it; headless
// it is only kept, so tests and benchmarks can read what a camera sees and what it would cost.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QuadBatch.h"

namespace engine {

// The state a batch of instances shares; instances differ in matrix, colour and uv rectangle.
struct DrawState {
  enum class Shading : uint8_t { Lit, Unlit, Sprite };
  Shading shading = Shading::Lit;
  bool alpha_test = false;
  bool premultiply = false;
  bool receive_shadows = true;
  bool z_write = true;
  bool cull_back = true;     // false: both sides
  bool mirrored = false;     // negative scale: the front faces wind the other way
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::Zero;
  float cutoff = 0.5f;
  TextureHandle texture = kWhiteTexture;

  bool blends() const { return !(src == BlendFactor::One && dst == BlendFactor::Zero); }
  auto operator<=>(const DrawState&) const = default;
};

struct DrawInstance {
  glm::mat4 model{1.0f};
  Color color = Color::White();
  glm::vec4 uv_rect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
};

// One draw call: many instances of one mesh in one state.
struct DrawBatch {
  const MeshData* mesh = nullptr;
  DrawState state;
  int queue = 0;
  uint32_t first = 0;  // into CameraFrame::instances
  uint32_t count = 0;
};

struct OutlineDraw {
  const MeshData* mesh = nullptr;
  glm::mat4 model{1.0f};
  float width = 2.0f;
  Color color = Color::White();
};

struct ShadowSetup {
  bool enabled = false;
  glm::mat4 light_view_projection{1.0f};
  float strength = 1.0f;
  std::vector<DrawInstance> instances;  // casters, matrices only matter
  std::vector<DrawBatch> batches;       // by mesh
};

struct CameraFrame {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  PixelRect viewport;
  CameraClear clear = CameraClear::SolidColor;
  Color background;
  std::vector<DrawInstance> instances;
  std::vector<DrawBatch> batches;  // in drawing order: opaque queues, then transparent back to front
  std::vector<OutlineDraw> outlines;
  ShadowSetup shadow;
  int objects = 0;                 // renderers (and material passes) drawn
};

struct LightingSetup {
  glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
  glm::vec3 color{0.0f};                   // colour x intensity; zero without a light
  glm::vec3 ambient{0.4f};
};

struct FrameStats {
  int draw_calls = 0;  // every draw call the frame issues (or would issue headless)
  int batches = 0;     // instanced scene draws
  int objects = 0;     // renderer passes drawn by cameras
  int triangles = 0;
  int shadow_draw_calls = 0;
  int outline_draw_calls = 0;
  int quad_draw_calls = 0;
  int cameras = 0;
};

struct RenderFrame {
  glm::ivec2 target_size{0};
  LightingSetup lighting;
  std::vector<CameraFrame> cameras;  // in drawing order
  const QuadBatch::Frame* quads = nullptr;
  FrameStats stats;
};

}  // namespace engine
