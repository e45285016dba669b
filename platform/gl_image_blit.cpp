#include "platform/gl_image_blit.h"
#include "platform/gl_device.h"

#include <epoxy/gl.h>


namespace bw {

uint32_t GlImage_Upload(int32_t width, int32_t height, const uint8_t* rgba) {
  GlDevice_CountWrite();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  if (texture == 0) return 0;
  // A unit no texture stage uses, so the stages keep their bindings.
  glActiveTexture(GL_TEXTURE15);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go in bottom-up, so the texture's first row is the picture's last: the blit below then
  // needs no flip of its own.
  const size_t row = static_cast<size_t>(width) * 4;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  for (int32_t y = 0; y < height; ++y) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, height - 1 - y, width, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, rgba + row * static_cast<size_t>(y));
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  return texture;
}

void GlImage_Free(uint32_t texture) {
  GlDevice_CountWrite();
  if (texture == 0) return;
  const GLuint name = texture;
  glDeleteTextures(1, &name);
}

void GlImage_Blit(uint32_t texture, int32_t width, int32_t height, int32_t x0, int32_t y0,
                  int32_t x1, int32_t y1, int32_t targetHeight) {
  GlDevice_CountWrite();
  if (texture == 0) return;
  GLuint source = 0;
  glGenFramebuffers(1, &source);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The back buffer counts rows from the bottom.
  glBlitFramebuffer(0, 0, width, height, x0, targetHeight - y1, x1, targetHeight - y0,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &source);
}

}  // namespace bw
