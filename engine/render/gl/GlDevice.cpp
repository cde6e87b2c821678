/*
 * Draws a finished RenderFrame with OpenGL. DrawFrame frees released textures, then runs
 * DrawCamera for each camera (shadow map, batches, outlines) and lays the screen-space quads on
 * top. Programs, meshes and textures are made on first use and kept in caches, so most draw steps
 * start with Compile, MeshFor or TextureFor. The passes share GL's global state and one instance
 * buffer, so each sets the masks and tests it depends on, and an upload replaces the instances of
 * the pass before. All of it needs the context that was current in Create, the destructor
 * included.
 */
#include "engine/render/gl/GlDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/TextureStore.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a new
// BlendFactor; the return after it covers values outside the enum.
GLenum FactorOf(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

// Mesh vertices are eight floats, 32 bytes: position (3), normal (3), texture coordinates (2).
// MeshFor packs them in this order and sets the attribute offsets to match.
constexpr GLsizei kVertexStride = 8 * sizeof(float);
constexpr GLsizei kInstanceStride = sizeof(DrawInstance);
// 24 floats are the six vec4 attributes that BindInstanceAttributes sets up. A changed
// DrawInstance must change that loop and the shader inputs too.
static_assert(sizeof(DrawInstance) == 24 * sizeof(float), "instances are uploaded as they are");
static_assert(sizeof(QuadVertex) == 8 * sizeof(float), "quad vertices are uploaded as they are");

}  // namespace

// Uniform locations are looked up once, at link time. -1 is GL's answer for a uniform the program
// does not have, and setting location -1 is silently ignored, so DrawCamera can set the light
// values without asking which variant it holds.
struct GlDevice::Program {
  GLuint id = 0;
  GLint view_proj = -1, light_view_proj = -1, texture = -1, light_dir = -1, light_color = -1, ambient = -1,
        cutoff = -1, shadow_map = -1, shadow_strength = -1, shadow_texel = -1, model = -1, center = -1,
        viewport = -1, width = -1, color = -1, screen = -1;
};

// The vertex array remembers the attribute layout and the index buffer, so binding vao is enough
// to draw. The center is kept for the outline pass.
struct GlDevice::GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei index_count = 0;
  glm::vec3 center{0.0f};
};

// Needs a current GL context. When Load fails no device is constructed, so the destructor never
// runs on null entry points; when Init fails the destructor releases what was already made, and GL
// ignores the names that are still 0.
std::unique_ptr<GlDevice> GlDevice::Create(std::string& error) {
  const char* missing = nullptr;
  if (!gl::Load(missing)) {
    error = std::string("the GL context lacks ") + (missing ? missing : "an entry point");
    return nullptr;
  }
  std::unique_ptr<GlDevice> device(new GlDevice());
  if (!device->Init(error)) return nullptr;
  return device;
}

bool GlDevice::Init(std::string& error) {
  const char* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  // GetString can return null, which std::string must not be given.
  description_ = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
  gl::GenBuffers(1, &instance_buffer_);
  gl::GenVertexArrays(1, &quad_vao_);
  gl::GenBuffers(1, &quad_buffer_);
  gl::BindVertexArray(quad_vao_);
  // VertexAttribPointer records the buffer bound at the time of the call, so the quad buffer has
  // to be bound before the layout is described. The layout is two floats at byte 0, two at byte 8
  // and four at byte 16, repeating every 32 bytes; DrawQuads later refills the same buffer and
  // needs no new layout.
  gl::BindBuffer(GL_ARRAY_BUFFER, quad_buffer_);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(0));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(2 * sizeof(float)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(4 * sizeof(float)));
  gl::BindVertexArray(0);
  // Compile the common variants up front so that a broken driver shows at start-up.
  DrawState lit;
  // Both programs stay in the cache for the first frame. The other variants, the depth program and
  // the outline program compile when they are first drawn with.
  if (!SceneProgram(lit, true) || !Compile("quad", "", gl::kQuadVertex, gl::kQuadFragment)) {
    error = "the renderer's shaders do not compile on this device";
    return false;
  }
  // Textures made before this device existed (or for an earlier one) upload again.
  TextureStore::Get().ForgetGpu();
  // A fresh context starts with its viewport set to the window's size, which serves as the target
  // size until SetWindowSize is called.
  GLint viewport[4] = {0, 0, 0, 0};
  gl::GetIntegerv(GL_VIEWPORT, viewport);
  window_size_ = target_size_ = {viewport[2], viewport[3]};
  return true;
}

GlDevice::~GlDevice() {
  // Done first, so that nobody can fetch a device that is being taken apart.
  if (GraphicsDevice::Current() == this) GraphicsDevice::SetCurrent(nullptr);
  // A null entry is a variant that failed to compile.
  for (auto& [k, p] : programs_)
    if (p) gl::DeleteProgram(p->id);
  for (auto& [k, m] : meshes_) {
    gl::DeleteVertexArrays(1, &m->vao);
    gl::DeleteBuffers(1, &m->vbo);
    gl::DeleteBuffers(1, &m->ibo);
  }
  gl::DeleteBuffers(1, &instance_buffer_);
  gl::DeleteVertexArrays(1, &quad_vao_);
  gl::DeleteBuffers(1, &quad_buffer_);
  if (shadow_fbo_) gl::DeleteFramebuffers(1, &shadow_fbo_);
  if (shadow_texture_) gl::DeleteTextures(1, &shadow_texture_);
  // An empty size deletes the offscreen buffers, if there are any, and creates none.
  UseOffscreenTarget({0, 0});
  std::vector<GLuint> names;
  for (uint32_t n : TextureStore::Get().TakeReleasedGpuNames()) names.push_back(n);
  if (!names.empty()) gl::DeleteTextures(GLsizei(names.size()), names.data());
  // Texture names of this context mean nothing to the next one.
  TextureStore::Get().ForgetGpu();
}

// ---------------------------------------------------------------- resources

GlDevice::Program* GlDevice::Compile(const std::string& name, const std::string& defines, const char* vs,
                                     const char* fs) {
  // The name alone is the key: the defines and sources of a later call under the same name are not
  // looked at. Two different programs therefore need two names. A hit can be null, for a variant
  // that failed before, so callers test the result.
  auto it = programs_.find(name);
  if (it != programs_.end()) return it->second.get();
  // The #version line must come before everything else in a shader, hence header, defines, body.
  // GLES gives fragment shaders no default precision for float, and none to sampler2DShadow, so
  // the ES header states them.
  const std::string header = gl::IsEs() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                          "precision mediump sampler2DShadow;\n"
                                        : "#version 330 core\n";
  auto build = [&](GLenum type, const char* body) -> GLuint {
    std::string text = header + defines + body;
    const char* src = text.c_str();
    GLuint s = gl::CreateShader(type);
    gl::ShaderSource(s, 1, &src, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {0};
      gl::GetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
      Log::Error("Shader \"" + name + "\" does not compile: " + log);
      gl::DeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint v = build(GL_VERTEX_SHADER, vs), f = build(GL_FRAGMENT_SHADER, fs);
  std::unique_ptr<Program> p;
  // If only one stage compiled there is nothing to link; that stage is still deleted below, and
  // the cache gets a null entry.
  if (v && f) {
    GLuint id = gl::CreateProgram();
    gl::AttachShader(id, v);
    gl::AttachShader(id, f);
    gl::LinkProgram(id);
    GLint ok = 0;
    gl::GetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {0};
      gl::GetProgramInfoLog(id, sizeof(log) - 1, nullptr, log);
      Log::Error("Shader \"" + name + "\" does not link: " + log);
      gl::DeleteProgram(id);
    } else {
      p = std::make_unique<Program>();
      p->id = id;
      auto loc = [&](const char* u) { return gl::GetUniformLocation(id, u); };
      p->view_proj = loc("u_view_proj");
      p->light_view_proj = loc("u_light_view_proj");
      p->texture = loc("u_texture");
      p->light_dir = loc("u_light_dir");
      p->light_color = loc("u_light_color");
      p->ambient = loc("u_ambient");
      p->cutoff = loc("u_cutoff");
      p->shadow_map = loc("u_shadow_map");
      p->shadow_strength = loc("u_shadow_strength");
      p->shadow_texel = loc("u_shadow_texel");
      p->model = loc("u_model");
      p->center = loc("u_center");
      p->viewport = loc("u_viewport");
      p->width = loc("u_width");
      p->color = loc("u_color");
      p->screen = loc("u_screen");
    }
  }
  // A shader attached to a program is only marked here and goes away with the program, so this is
  // right after a successful link as well.
  if (v) gl::DeleteShader(v);
  if (f) gl::DeleteShader(f);
  // A failure is remembered as well, so a broken variant is reported once.
  Program* raw = p.get();
  programs_[name] = std::move(p);
  return raw;
}

GlDevice::Program* GlDevice::SceneProgram(const DrawState& s, bool shadows) {
  const bool lit = s.shading == DrawState::Shading::Lit;
  // Shadows need a lit surface that receives them. Dropping the flag otherwise lets such a state
  // share one program whether or not the camera has a shadow map.
  shadows = shadows && lit && s.receive_shadows;
  std::string defines;
  // The defines are added in a fixed order, so equal states give equal names. Unlit, lit and lit
  // with shadows, each with or without ALPHA_TEST and PREMULTIPLY, make at most 3 * 2 * 2 = 12
  // variants.
  if (lit) defines += "#define LIT\n";
  if (shadows) defines += "#define SHADOWS\n";
  if (s.alpha_test) defines += "#define ALPHA_TEST\n";
  if (s.premultiply) defines += "#define PREMULTIPLY\n";
  return Compile("scene" + defines, defines, gl::kSceneVertex, gl::kSceneFragment);
}

GlDevice::GpuMesh* GlDevice::MeshFor(const MeshData* mesh) {
  // The key is the address of the mesh data, and its contents are read once, on the first draw.
  auto it = meshes_.find(mesh);
  if (it != meshes_.end()) return it->second.get();
  auto m = std::make_unique<GpuMesh>();
  std::vector<float> v;
  v.reserve(mesh->positions.size() * 8);
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    const glm::vec3& p = mesh->positions[i];
    // Positions decide the vertex count. Where normals or texture coordinates run short, the
    // vertex gets an upward normal or (0, 0), so the buffer keeps its eight floats per vertex: 100
    // positions give 800 floats, 3200 bytes.
    glm::vec3 n = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
    glm::vec2 t = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0);
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
  }
  gl::GenVertexArrays(1, &m->vao);
  gl::GenBuffers(1, &m->vbo);
  gl::GenBuffers(1, &m->ibo);
  gl::BindVertexArray(m->vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, m->vbo);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the bound vertex array, so this must happen between
  // binding m->vao and unbinding it.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ibo);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<void*>(0));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<void*>(3 * sizeof(float)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexStride, reinterpret_cast<void*>(6 * sizeof(float)));
  gl::BindVertexArray(0);
  m->index_count = GLsizei(mesh->indices.size());
  m->center = mesh->bounds.center();
  GpuMesh* raw = m.get();
  meshes_[mesh] = std::move(m);
  return raw;
}

unsigned GlDevice::TextureFor(TextureHandle handle) {
  // An unknown or removed handle draws as the white texture, which therefore has to be in the
  // store.
  TextureEntry* e = TextureStore::Get().Find(handle);
  if (!e) e = TextureStore::Get().Find(kWhiteTexture);
  if (e->gpu && !e->dirty) return e->gpu;
  // A texture whose pixels changed keeps its GL name and only gets new contents. The bind below
  // goes to whichever texture unit is active, which is why the drawing code selects unit 0 before
  // calling this.
  if (!e->gpu) gl::GenTextures(1, &e->gpu);
  gl::BindTexture(GL_TEXTURE_2D, e->gpu);
  // Rows go bottom first, so that v = 0 is the bottom of the picture.
  std::vector<uint8_t> flipped(e->pixels.size());
  const size_t row = size_t(e->width) * 4;
  // With a height of 3, row 0 is filled from row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < e->height; ++y)
    std::memcpy(flipped.data() + size_t(y) * row, e->pixels.data() + size_t(e->height - 1 - y) * row, row);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e->width, e->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const GLint filter = e->options.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = e->options.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // GL's default minifying filter expects mipmaps. None are made here, so without this setting the
  // texture would count as incomplete and not be sampled.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  e->dirty = false;
  return e->gpu;
}

// ---------------------------------------------------------------- targets

bool GlDevice::UseOffscreenTarget(glm::ivec2 size) {
  // The old target is dropped on every call, even when the new size is the same.
  if (target_fbo_) {
    gl::DeleteFramebuffers(1, &target_fbo_);
    gl::DeleteRenderbuffers(1, &target_color_);
    gl::DeleteRenderbuffers(1, &target_depth_);
    target_fbo_ = target_color_ = target_depth_ = 0;
  }
  // The window is the target until the new one proves complete, so a failure below leaves the
  // device drawing to the window. The buffers of a failed attempt are deleted by the next call or
  // by the destructor.
  offscreen_ = false;
  target_size_ = window_size_;
  if (size.x <= 0 || size.y <= 0) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }
  gl::GenFramebuffers(1, &target_fbo_);
  gl::GenRenderbuffers(1, &target_color_);
  gl::GenRenderbuffers(1, &target_depth_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, target_color_);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  gl::BindRenderbuffer(GL_RENDERBUFFER, target_depth_);
  // The stencil bits are there for DrawOutlines, which marks silhouettes in them.
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  gl::BindFramebuffer(GL_FRAMEBUFFER, target_fbo_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_color_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target_depth_);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Offscreen render target is incomplete");
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  offscreen_ = true;
  target_size_ = size;
  return true;
}

void GlDevice::SetWindowSize(glm::ivec2 size) {
  window_size_ = size;
  // An offscreen target keeps its own size; the window's is remembered for when it is left.
  if (!offscreen_) target_size_ = size;
}

void GlDevice::BindTarget() {
  gl::BindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? target_fbo_ : 0);
}

std::vector<uint8_t> GlDevice::ReadPixels() const {
  std::vector<uint8_t> bottom_up(size_t(target_size_.x) * target_size_.y * 4);
  gl::BindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? target_fbo_ : 0);
  // Rows are packed without padding, matching the row size used below.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, target_size_.x, target_size_.y, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  std::vector<uint8_t> out(bottom_up.size());
  const size_t row = size_t(target_size_.x) * 4;
  // GL returns the bottom row first. Turning the rows over gives top row first, the order WritePng
  // takes.
  for (int y = 0; y < target_size_.y; ++y)
    std::memcpy(out.data() + size_t(y) * row, bottom_up.data() + size_t(target_size_.y - 1 - y) * row, row);
  return out;
}

// ---------------------------------------------------------------- drawing

void GlDevice::UploadInstances(const std::vector<DrawInstance>& instances) {
  gl::BindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  // Room for at least one instance, so the buffer never has zero size.
  const size_t bytes = std::max<size_t>(1, instances.size()) * sizeof(DrawInstance);
  // Capacity at least doubles when it grows and never shrinks. With room for 10 instances (960
  // bytes), 11 need 1056, and max(1056, 1920) makes room for 20.
  if (bytes > instance_capacity_) instance_capacity_ = std::max(bytes, instance_capacity_ * 2);
  // Orphaning the old storage lets the driver keep drawing from it while this fills.
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instance_capacity_), nullptr, GL_STREAM_DRAW);
  if (!instances.empty())
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(DrawInstance)), instances.data());
}

void GlDevice::BindInstanceAttributes(uint32_t first) {
  // The mesh's vertex array must already be bound, as these settings are stored in it.
  // DrawElementsInstanced has no parameter for a first instance, so the batch's start goes into
  // the attribute offsets: for first = 10 the base is 960 bytes, and i = 2 sets attribute 5 to
  // byte 992.
  gl::BindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  const size_t base = size_t(first) * sizeof(DrawInstance);
  for (int i = 0; i < 6; ++i) {
    const GLuint loc = GLuint(3 + i);
    gl::EnableVertexAttribArray(loc);
    gl::VertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                            reinterpret_cast<void*>(base + size_t(i) * 4 * sizeof(float)));
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    gl::VertexAttribDivisor(loc, 1);
  }
}

void GlDevice::ApplyState(const DrawState& s) {
  if (s.blends()) {
    gl::Enable(GL_BLEND);
    // Alpha has its own factors whatever the colour uses, so an opaque target stays opaque: source
    // alpha 0.3 over 1.0 gives 0.3 + 1.0 * 0.7 = 1.0.
    gl::BlendFuncSeparate(FactorOf(s.src), FactorOf(s.dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    gl::Disable(GL_BLEND);
  }
  gl::DepthMask(s.z_write ? GL_TRUE : GL_FALSE);
  if (s.cull_back) {
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
  } else {
    gl::Disable(GL_CULL_FACE);
  }
  // Mirroring reverses the order in which a triangle's corners appear, so front faces then run
  // clockwise. Without the switch, back-face culling would remove the wrong side.
  gl::FrontFace(s.mirrored ? GL_CW : GL_CCW);
}

void GlDevice::DrawShadowMap(const ShadowSetup& shadow) {
  // The map is made the first time a camera needs shadows and is then reused by every camera.
  if (!shadow_fbo_) {
    gl::GenTextures(1, &shadow_texture_);
    gl::BindTexture(GL_TEXTURE_2D, shadow_texture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_size_, shadow_size_, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode is what a sampler2DShadow needs: a lookup returns the result of comparing a
    // reference depth with the stored one, not the depth itself.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &shadow_fbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
    // There is no colour attachment, so drawing to and reading from colour is switched off for
    // this framebuffer.
    const GLenum none = GL_NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(GL_NONE);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("Shadow map target is incomplete");
  }
  Program* p = Compile("depth", "", gl::kDepthVertex, gl::kDepthFragment);
  gl::BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  gl::Viewport(0, 0, shadow_size_, shadow_size_);
  // Clearing obeys the scissor and the depth mask, and an earlier camera may have left either in a
  // state that would spare part of the map.
  gl::Disable(GL_SCISSOR_TEST);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  // The map is already cleared to the farthest depth, so without the program nothing lies in
  // shadow.
  if (!p) return;
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, so that a lit surface does not shadow
  // itself through rounding.
  gl::PolygonOffset(1.5f, 3.0f);
  gl::UseProgram(p->id);
  gl::UniformMatrix4fv(p->view_proj, 1, GL_FALSE, glm::value_ptr(shadow.light_view_projection));
  UploadInstances(shadow.instances);
  for (const DrawBatch& b : shadow.batches) {
    GpuMesh* m = MeshFor(b.mesh);
    gl::BindVertexArray(m->vao);
    BindInstanceAttributes(b.first);
    gl::DrawElementsInstanced(GL_TRIANGLES, m->index_count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
  }
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::BindVertexArray(0);
}

void GlDevice::DrawCamera(const RenderFrame& frame, const CameraFrame& cf) {
  const bool shadows = cf.shadow.enabled && !cf.shadow.batches.empty();
  // The shadow pass comes first because it binds its own framebuffer and viewport and fills the
  // shared instance buffer; BindTarget and the upload below then replace these for the camera.
  if (shadows) DrawShadowMap(cf.shadow);
  BindTarget();
  const GLint vx = GLint(cf.viewport.x), vy = GLint(cf.viewport.y);
  const GLsizei vw = GLsizei(cf.viewport.width), vh = GLsizei(cf.viewport.height);
  if (vw <= 0 || vh <= 0) return;
  gl::Viewport(vx, vy, vw, vh);
  // Clear ignores the viewport but obeys the scissor, so this keeps a camera from wiping the rest
  // of the target.
  gl::Enable(GL_SCISSOR_TEST);
  gl::Scissor(vx, vy, vw, vh);
  // The write masks also apply to Clear, so all of them are opened before it.
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::DepthMask(GL_TRUE);
  gl::StencilMask(0xFF);
  if (cf.clear == CameraClear::SolidColor) {
    gl::ClearColor(cf.background.r, cf.background.g, cf.background.b, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else if (cf.clear == CameraClear::Depth) {
    gl::Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  const glm::mat4 view_proj = cf.projection * cf.view;
  UploadInstances(cf.instances);
  Program* current = nullptr;
  for (const DrawBatch& b : cf.batches) {
    Program* p = SceneProgram(b.state, shadows);
    if (!p) continue;
    // These values are the same for all batches of a camera, and a program keeps its uniforms, so
    // they are set only when the program changes. Neighbouring batches with the same variant save
    // the work.
    if (p != current) {
      current = p;
      gl::UseProgram(p->id);
      gl::UniformMatrix4fv(p->view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
      gl::UniformMatrix4fv(p->light_view_proj, 1, GL_FALSE, glm::value_ptr(cf.shadow.light_view_projection));
      gl::Uniform3f(p->light_dir, frame.lighting.direction.x, frame.lighting.direction.y, frame.lighting.direction.z);
      gl::Uniform3f(p->light_color, frame.lighting.color.x, frame.lighting.color.y, frame.lighting.color.z);
      gl::Uniform3f(p->ambient, frame.lighting.ambient.x, frame.lighting.ambient.y, frame.lighting.ambient.z);
      gl::Uniform1i(p->texture, 0);
      // Only variants that use the shadow map have this location. The map sits on unit 1, away
      // from the batch texture on unit 0.
      if (p->shadow_map >= 0) {
        gl::Uniform1i(p->shadow_map, 1);
        gl::Uniform1f(p->shadow_strength, cf.shadow.strength);
        gl::Uniform1f(p->shadow_texel, 1.0f / float(shadow_size_));
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, shadow_texture_);
      }
    }
    gl::Uniform1f(p->cutoff, b.state.cutoff);
    // Unit 0 is selected first because TextureFor may bind and upload, which on unit 1 would push
    // out the shadow map.
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, TextureFor(b.state.texture));
    ApplyState(b.state);
    GpuMesh* m = MeshFor(b.mesh);
    gl::BindVertexArray(m->vao);
    BindInstanceAttributes(b.first);
    gl::DrawElementsInstanced(GL_TRIANGLES, m->index_count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
  }
  gl::BindVertexArray(0);
  if (!cf.outlines.empty()) DrawOutlines(cf);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::FrontFace(GL_CCW);
}

void GlDevice::DrawOutlines(const CameraFrame& cf) {
  Program* p = Compile("outline", "", gl::kOutlineVertex, gl::kOutlineFragment);
  if (!p) return;
  const glm::mat4 view_proj = cf.projection * cf.view;
  gl::UseProgram(p->id);
  gl::UniformMatrix4fv(p->view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
  gl::Uniform2f(p->viewport, cf.viewport.width, cf.viewport.height);
  gl::Enable(GL_STENCIL_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  for (const OutlineDraw& o : cf.outlines) {
    GpuMesh* m = MeshFor(o.mesh);
    gl::BindVertexArray(m->vao);
    // Outlines are not drawn instanced. Earlier batches may have left attributes 3 to 8 enabled in
    // this vertex array; BindInstanceAttributes enables them again when needed.
    for (GLuint i = 3; i < 9; ++i) gl::DisableVertexAttribArray(i);
    gl::UniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(o.model));
    gl::Uniform3f(p->center, m->center.x, m->center.y, m->center.z);
    // 1. the silhouette, into the stencil only
    gl::StencilMask(0xFF);
    gl::Clear(GL_STENCIL_BUFFER_BIT);
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // With the depth test off the whole shape is marked, including parts behind other things, so
    // the second pass draws no outline inside them.
    gl::Disable(GL_DEPTH_TEST);
    gl::StencilFunc(GL_ALWAYS, 1, 0xFF);
    gl::StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    gl::Uniform1f(p->width, 0.0f);
    gl::DrawElements(GL_TRIANGLES, m->index_count, GL_UNSIGNED_INT, nullptr);
    // 2. the grown shape, outside the silhouette
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The outline itself is depth tested, so nearer things cover it.
    gl::Enable(GL_DEPTH_TEST);
    gl::StencilFunc(GL_NOTEQUAL, 1, 0xFF);
    gl::StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    gl::StencilMask(0x00);
    gl::Uniform1f(p->width, o.width);
    gl::Uniform4f(p->color, o.color.r, o.color.g, o.color.b, o.color.a);
    if (o.color.a < 1) {
      gl::Enable(GL_BLEND);
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      gl::Disable(GL_BLEND);
    }
    gl::DrawElements(GL_TRIANGLES, m->index_count, GL_UNSIGNED_INT, nullptr);
  }
  gl::StencilMask(0xFF);
  gl::Disable(GL_STENCIL_TEST);
  gl::BindVertexArray(0);
}

void GlDevice::DrawQuads(const QuadBatch::Frame& quads) {
  if (quads.commands.empty()) return;
  Program* p = Compile("quad", "", gl::kQuadVertex, gl::kQuadFragment);
  if (!p) return;
  BindTarget();
  gl::Viewport(0, 0, target_size_.x, target_size_.y);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::UseProgram(p->id);
  // The size comes from the frame, not from the target, and DrawFrame sets it just before this
  // call.
  gl::Uniform2f(p->screen, float(frame_screen_.x), float(frame_screen_.y));
  gl::Uniform1i(p->texture, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindVertexArray(quad_vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, quad_buffer_);
  // All commands share one upload; each one's first and count select its vertices in it.
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.vertices.size() * sizeof(QuadVertex)), quads.vertices.data(),
                 GL_STREAM_DRAW);
  for (const QuadBatch::Command& c : quads.commands) {
    if (c.clip) {
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(GLint(std::floor(c.clip->x)), GLint(std::floor(c.clip->y)), GLsizei(std::ceil(c.clip->width)),
                  GLsizei(std::ceil(c.clip->height)));
    } else {
      // The previous command, or the last camera, may have left a scissor on.
      gl::Disable(GL_SCISSOR_TEST);
    }
    gl::BindTexture(GL_TEXTURE_2D, TextureFor(c.texture));
    gl::DrawArrays(GL_TRIANGLES, GLint(c.first), GLsizei(c.count));
  }
  gl::Disable(GL_SCISSOR_TEST);
  gl::BindVertexArray(0);
  gl::DepthMask(GL_TRUE);
}

void GlDevice::DrawFrame(const RenderFrame& frame) {
  std::vector<uint32_t> released = TextureStore::Get().TakeReleasedGpuNames();
  // Deleted here because the store only collects the names; the GL call has to be made where the
  // context is current.
  if (!released.empty()) gl::DeleteTextures(GLsizei(released.size()), released.data());
  BindTarget();
  if (frame.cameras.empty()) {
    // Nothing looks at the scene: show black rather than whatever the buffer held.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, target_size_.x, target_size_.y);
    gl::ClearColor(0, 0, 0, 1);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  // Cameras draw in the order of the list, so a later one paints over an earlier one where their
  // viewports overlap.
  for (const CameraFrame& cf : frame.cameras) DrawCamera(frame, cf);
  // Kept at 1 or more on each axis, so that DrawQuads never passes an empty screen size to the
  // shader.
  frame_screen_ = glm::max(frame.target_size, glm::ivec2(1));
  if (frame.quads) DrawQuads(*frame.quads);
  gl::Disable(GL_SCISSOR_TEST);
}

}  // namespace engine
