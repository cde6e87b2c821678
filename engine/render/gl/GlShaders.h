#pragma once
// The GLSL bodies of the GL device's programs. They carry no #version line: the device puts the
// version (desktop 3.3 core or ES 3.0) and the variant defines (LIT, ALPHA_TEST, SHADOWS,
// PREMULTIPLY) in front. Attribute locations are the device's buffer layouts: for meshes 0-2 the
// vertex and 3-8 the instance (model matrix, colour, texture rectangle); for quads 0-2 the vertex.

namespace engine::gl {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
// Shadow-map pass: depth only.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
// Screen-space quads, in screen pixels with the origin at the bottom left.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace engine::gl
