/*
 * Keeps one table of GL entry points and expands it into a pointer type and an extern pointer for
 * each row; Gl.cpp expands the same table again to define the pointers and to look them up. With a
 * single table, a declaration, its definition and its lookup cannot drift apart. The pointers are
 * globals in engine::gl, shared by the code that draws, and are null until Load fills them from
 * the current context, so Load has to return true before they are called. IsEs takes its answer
 * from the same successful Load and says false before it.
 */
#pragma once
// The GL entry points the renderer uses, loaded through SDL once a context is current. Only the
// common subset of desktop GL 3.3 core and GLES 3.0 is listed, so a phone build stays reachable.
#include <SDL_opengl.h>

namespace engine::gl {

// A row gives X a return type, a name without the gl prefix and a parameter list, and X decides
// what text comes out. The list keeps its own parentheses, so its commas do not split it into
// further macro arguments. Nothing separates the rows, so X has to end its text with its own
// semicolon. Adding a function takes one row here and no change in Gl.cpp, but the row is also a
// requirement: Load returns false when the lookup of any row gives null. Every row but the last
// ends in a backslash, without which the table would stop there.
#define QUARROW_GL_FUNCTIONS(X)                                                                         \
  X(const GLubyte*, GetString, (GLenum name))                                                           \
  X(void, GetIntegerv, (GLenum pname, GLint * data))                                                    \
  X(GLenum, GetError, (void))                                                                           \
  X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                           \
  X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                            \
  X(void, Enable, (GLenum cap))                                                                         \
  X(void, Disable, (GLenum cap))                                                                        \
  X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                     \
  X(void, ClearStencil, (GLint s))                                                                      \
  X(void, Clear, (GLbitfield mask))                                                                     \
  X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))                              \
  X(void, DepthMask, (GLboolean flag))                                                                  \
  X(void, DepthFunc, (GLenum func))                                                                     \
  X(void, BlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorA, GLenum dfactorA))  \
  X(void, CullFace, (GLenum mode))                                                                      \
  X(void, FrontFace, (GLenum mode))                                                                     \
  X(void, PolygonOffset, (GLfloat factor, GLfloat units))                                               \
  X(void, StencilFunc, (GLenum func, GLint ref, GLuint mask))                                           \
  X(void, StencilOp, (GLenum sfail, GLenum dpfail, GLenum dppass))                                      \
  X(void, StencilMask, (GLuint mask))                                                                   \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* data)) \
  X(void, PixelStorei, (GLenum pname, GLint param))                                                     \
  X(void, GenTextures, (GLsizei n, GLuint * textures))                                                  \
  X(void, BindTexture, (GLenum target, GLuint texture))                                                 \
  X(void, TexImage2D, (GLenum target, GLint level, GLint internalformat, GLsizei w, GLsizei h,          \
                       GLint border, GLenum format, GLenum type, const void* pixels))                   \
  X(void, TexSubImage2D, (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,           \
                          GLenum format, GLenum type, const void* pixels))                              \
  X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                                    \
  X(void, DeleteTextures, (GLsizei n, const GLuint* textures))                                          \
  X(void, ActiveTexture, (GLenum texture))                                                              \
  X(void, GenBuffers, (GLsizei n, GLuint * buffers))                                                    \
  X(void, BindBuffer, (GLenum target, GLuint buffer))                                                   \
  X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                 \
  X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))           \
  X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers))                                            \
  X(void, GenVertexArrays, (GLsizei n, GLuint * arrays))                                                \
  X(void, BindVertexArray, (GLuint array))                                                              \
  X(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays))                                        \
  X(void, EnableVertexAttribArray, (GLuint index))                                                      \
  X(void, DisableVertexAttribArray, (GLuint index))                                                     \
  X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized,            \
                                GLsizei stride, const void* pointer))                                   \
  X(void, VertexAttribDivisor, (GLuint index, GLuint divisor))                                          \
  X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                        \
  X(void, DrawElementsInstanced, (GLenum mode, GLsizei count, GLenum type, const void* indices,         \
                                  GLsizei instancecount))                                               \
  X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices))                 \
  X(GLuint, CreateShader, (GLenum type))                                                                \
  X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length)) \
  X(void, CompileShader, (GLuint shader))                                                               \
  X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint * params))                                   \
  X(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei * length, GLchar * log))              \
  X(void, DeleteShader, (GLuint shader))                                                                \
  X(GLuint, CreateProgram, (void))                                                                      \
  X(void, AttachShader, (GLuint program, GLuint shader))                                                \
  X(void, LinkProgram, (GLuint program))                                                                \
  X(void, GetProgramiv, (GLuint program, GLenum pname, GLint * params))                                 \
  X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, GLchar * log))            \
  X(void, UseProgram, (GLuint program))                                                                 \
  X(void, DeleteProgram, (GLuint program))                                                              \
  X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                                    \
  X(void, Uniform1i, (GLint location, GLint v0))                                                        \
  X(void, Uniform1f, (GLint location, GLfloat v0))                                                      \
  X(void, Uniform2f, (GLint location, GLfloat v0, GLfloat v1))                                          \
  X(void, Uniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2))                              \
  X(void, Uniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3))                  \
  X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)) \
  X(void, GenFramebuffers, (GLsizei n, GLuint * ids))                                                   \
  X(void, BindFramebuffer, (GLenum target, GLuint framebuffer))                                         \
  X(void, FramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture,    \
                                 GLint level))                                                          \
  X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbuffertarget,        \
                                    GLuint renderbuffer))                                               \
  X(GLenum, CheckFramebufferStatus, (GLenum target))                                                    \
  X(void, DeleteFramebuffers, (GLsizei n, const GLuint* framebuffers))                                  \
  X(void, GenRenderbuffers, (GLsizei n, GLuint * renderbuffers))                                        \
  X(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer))                                       \
  X(void, RenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei w, GLsizei h))            \
  X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers))                                \
  X(void, DrawBuffers, (GLsizei n, const GLenum* bufs))                                                 \
  X(void, ReadBuffer, (GLenum src))

// For the row of Clear this writes the type PfnClear, a pointer to a void function taking a
// GLbitfield, and an extern variable Clear of that type, so a call reads gl::Clear(mask) and goes
// through the pointer. APIENTRY is the platform's calling convention for GL; on 32-bit Windows a
// pointer type without it would make caller and driver disagree about the stack. Being extern,
// these are declarations only: many sources can include the header while Gl.cpp holds the one
// definition. The short names inside the namespace stay clear of the gl-prefixed functions that
// SDL_opengl.h declares.
#define QUARROW_GL_DECLARE(ret, name, params) \
  using Pfn##name = ret(APIENTRY*) params;    \
  extern Pfn##name name;
// No semicolon follows, since each row brings its own. The helper macro is undefined straight
// afterwards, while QUARROW_GL_FUNCTIONS stays defined because Gl.cpp expands it twice more. The
// types in the rows, such as GLsizeiptr and GLchar, must be known where the table is expanded, so
// the SDL header has to be included above this point.
QUARROW_GL_FUNCTIONS(QUARROW_GL_DECLARE)
#undef QUARROW_GL_DECLARE

// Loads every entry point from the current context; false (naming the first missing one in
// `missing`) when the context lacks any.
bool Load(const char*& missing);
// True for a GLES context (shaders then start with "#version 300 es").
bool IsEs();

}  // namespace engine::gl
