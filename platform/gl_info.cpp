/*
 * Copies the driver's renderer and vendor texts into the caller's strings; success rests on the
 * renderer alone, so a missing vendor just stays empty.
 */
#include "platform/gl_info.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace bw {

bool GlInfo_Read(std::string* renderer, std::string* vendor) {
  renderer->clear();
  vendor->clear();
  if (SDL_GL_GetCurrentContext() == nullptr) return false;
  const GLubyte* r = glGetString(GL_RENDERER);
  const GLubyte* v = glGetString(GL_VENDOR);
  if (r != nullptr) *renderer = reinterpret_cast<const char*>(r);
  if (v != nullptr) *vendor = reinterpret_cast<const char*>(v);
  return r != nullptr;
}

}  // namespace bw
