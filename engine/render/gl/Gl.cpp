/*
 * Defines the function pointers declared in Gl.h and fills them through SDL, then notes whether
 * the context is GLES.
 */
#include "engine/render/gl/Gl.h"

#include <SDL.h>

#include <cstring>

namespace engine::gl {

#define QUARROW_GL_DEFINE(ret, name, params) Pfn##name name = nullptr;
QUARROW_GL_FUNCTIONS(QUARROW_GL_DEFINE)
#undef QUARROW_GL_DEFINE

namespace {
bool g_es = false;
}

bool Load(const char*& missing) {
  missing = nullptr;
#define QUARROW_GL_LOAD(ret, name, params)                                                  \
  name = reinterpret_cast<Pfn##name>(SDL_GL_GetProcAddress("gl" #name));                    \
  if (!name && !missing) missing = "gl" #name;
  QUARROW_GL_FUNCTIONS(QUARROW_GL_LOAD)
#undef QUARROW_GL_LOAD
  if (missing) return false;
  // GetString is itself a loaded pointer, so the version is read only once nothing is missing.
  const char* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
  g_es = version && std::strstr(version, "OpenGL ES") != nullptr;
  return true;
}

bool IsEs() { return g_es; }

}  // namespace engine::gl
