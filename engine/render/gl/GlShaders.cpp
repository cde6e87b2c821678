/*
 * Holds the GLSL bodies for four kinds of drawing: lit or unlit instanced meshes, shadow-map
 * depth, outlines and screen-space quads. Each vertex body feeds the fragment body of the same
 * kind, so their in and out names and types must match. The scene fragment stage picks its work
 * through preprocessor defines, while the others have one form. Uniform names are looked up as
 * text, so a rename has to reach the code that sets them.
 */
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

// The inverse transpose keeps normals perpendicular to surfaces under uneven scale, and needs an
// invertible model matrix. The instance rectangle holds two corners: with (0.5, 0, 1, 0.5), a mesh
// uv of (0.5, 0.5) samples (0.75, 0.25).
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_uv_rect;
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadow_pos;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_normal = transpose(inverse(mat3(model))) * a_normal;
  v_uv = mix(i_uv_rect.xy, i_uv_rect.zw, a_uv);
  v_color = i_color;
  v_shadow_pos = u_light_view_proj * world;
  gl_Position = u_view_proj * world;
}
)";

// Alpha testing uses texture alpha times instance alpha. Shadow bias grows from 0.0008 facing the
// light to 0.0028 at grazing angles, against self-shadowing. Nine shadow lookups are averaged: 3
// lit of 9 at strength 0.6 gives 0.6 of the direct light. Points outside the map stay lit, and
// ambient is never shadowed. Premultiplying comes last so that it scales the lit colour.
const char* const kSceneFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadow_pos;
uniform sampler2D u_texture;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform float u_cutoff;
#ifdef SHADOWS
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_strength;
uniform float u_shadow_texel;
#endif
out vec4 o_color;
void main() {
  vec4 c = texture(u_texture, v_uv) * v_color;
#ifdef ALPHA_TEST
  if (c.a < u_cutoff) discard;
#endif
#ifdef LIT
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, -u_light_dir), 0.0);
  float lit = 1.0;
#ifdef SHADOWS
  vec3 p = v_shadow_pos.xyz / v_shadow_pos.w * 0.5 + 0.5;
  if (ndl > 0.0 && p.z < 1.0 && p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0) {
    float bias = 0.0008 + 0.002 * (1.0 - ndl);
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
      for (int y = -1; y <= 1; ++y)
        sum += texture(u_shadow_map, vec3(p.xy + vec2(float(x), float(y)) * u_shadow_texel, p.z - bias));
    lit = mix(1.0, sum / 9.0, u_shadow_strength);
  }
#endif
  c.rgb *= u_ambient + u_light_color * (ndl * lit);
#endif
#ifdef PREMULTIPLY
  c.rgb *= c.a;
#endif
  o_color = c;
}
)";

// Keeps the scene shader's locations for position and model matrix, so both can read the same
// buffers.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
uniform mat4 u_view_proj;
void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  gl_Position = u_view_proj * model * vec4(a_position, 1.0);
}
)";

// The colour is a placeholder; depth comes from the rasterised position. Nothing is discarded, so
// cutout texels cast shadows too.
const char* const kDepthFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Pushes each vertex out on screen, away from the mesh's centre, by a number of pixels.
const char* const kOutlineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_view_proj;
uniform mat4 u_model;
uniform vec3 u_center;
uniform vec2 u_viewport;
uniform float u_width;
void main() {
  vec4 clip = u_view_proj * u_model * vec4(a_position, 1.0);
  vec3 away = a_position - u_center;
  if (dot(away, away) < 1e-10) away = a_normal;
  vec4 ahead = u_view_proj * u_model * vec4(a_position + normalize(away) * 0.01, 1.0);
  vec2 s = ahead.xy / ahead.w - clip.xy / clip.w;
  if (dot(s, s) > 1e-14) s = normalize(s);
  clip.xy += s * u_width * 2.0 / u_viewport * clip.w;
  gl_Position = clip;
}
)";

// Flat colour, with no lighting or texture.
const char* const kOutlineFragment = R"(
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = u_color; }
)";

// Maps pixels to clip space without flipping y: on an 800x600 screen, (400, 150) becomes (0,
// -0.5). Both sides of u_screen must be non-zero.
const char* const kQuadVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex colour tints the texture and its alpha; the result is not premultiplied here.
const char* const kQuadFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

}  // namespace engine::gl
