#include "runner/debug/overlay/debug_text.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runner/graphics/debug_text_font.h"
#include "runner/graphics/embedded_images.h"
#include "runner/graphics/vertex_batch.h"

namespace bw {
namespace {

constexpr int32_t kFontImage = 15;
constexpr int32_t kDebugTextTriangleList = 4;
constexpr float kDepth = 0.7f;
// Codes from here on advance but never draw.
constexpr uint32_t kFirstUndrawn = 137;

GPUTexture*& Texture() {
  static GPUTexture* texture = nullptr;
  return texture;
}

// x truncated towards zero; values outside the 32-bit range (and NaN) give the lowest integer.
int32_t Truncate(float x) {
  if (!(x > -2147483648.0f && x < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(x);
}

int32_t Count(const char* text, int32_t maxChars) {
  int32_t n = 0;
  while (n < maxChars && text[n] != '\0') ++n;
  return n;
}

}  // namespace
}  // namespace bw

GPUTexture* bw::Debug_TextTexture() {
  if (bw::Texture() == nullptr) bw::Texture() = EmbeddedImage_CreateTexture(bw::kFontImage);
  return bw::Texture();
}

int32_t bw::Debug_TextLineHeight() { return Graphics_DebugTextFontGet().glyphs['@'].height + 2; }

namespace bw {
int32_t DebugText_Draw(float x, float y, float xScale, float yScale, uint32_t colour, const char* text,
                       int32_t maxChars) {
  if (text == nullptr) return 0;
  const int32_t n = bw::Count(text, maxChars);
  if (n == 0) return 0;
  const DebugTextGlyph* glyphs = bw::Graphics_DebugTextFontGet().glyphs;
  constexpr float kImageWidth = float(bw::kDebugTextImageWidth), kImageHeight = float(bw::kDebugTextImageHeight);
  auto* out = static_cast<bw::Graphics::TexturedVertex*>(
      bw::Graphics::AllocVerts(bw::kDebugTextTriangleList, bw::Debug_TextTexture(), bw::Graphics::kFormatTextured, n * 6));
  float cursor = float(bw::Truncate(x));
  const float top = float(bw::Truncate(y));
  int32_t drawn = 0;
  for (int32_t i = 0; i < n; ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c == '\t') {
      cursor = std::ceil(cursor / 64.0f) * 64.0f;
      continue;
    }
    const DebugTextGlyph& g = glyphs[c];
    const float left = cursor;
    cursor += float(g.width) * xScale;
    if (c == ' ' || c >= bw::kFirstUndrawn) continue;
    const float bottom = top + float(g.height) * yScale;
    const float u0 = float(g.x) / kImageWidth, u1 = float(g.x + g.width) / kImageWidth;
    const float v0 = float(g.y) / kImageHeight, v1 = float(g.y + g.height) / kImageHeight;
    bw::Graphics::TexturedVertex* v = out + drawn * 6;
    v[0] = {u0, v0, colour, left, top, bw::kDepth};
    v[1] = {u1, v0, colour, cursor, top, bw::kDepth};
    v[2] = {u1, v1, colour, cursor, bottom, bw::kDepth};
    v[3] = v[2];
    v[4] = {u0, v1, colour, left, bottom, bw::kDepth};
    v[5] = v[0];
    ++drawn;
  }
  bw::Graphics::UnallocVerts((n - drawn) * 6);
  return bw::Truncate(cursor - x);
}

int32_t DebugText_DrawOutlined(float x, float y, uint32_t outlineColour, uint32_t textColour,
                               const char* format, ...) {
  if (format == nullptr) return 0;
  char text[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const float offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (const auto& o : offsets) DebugText_Draw(x + o[0], y + o[1], 1, 1, outlineColour, text, INT32_MAX);
  return DebugText_Draw(x, y, 1, 1, textColour, text, INT32_MAX) + 2;
}

int32_t DebugText_Width(const char* text, int32_t maxChars) {
  if (text == nullptr) return 0;
  const DebugTextGlyph* glyphs = bw::Graphics_DebugTextFontGet().glyphs;
  int32_t width = 0;
  for (int32_t i = 0; i < maxChars && text[i] != '\0'; ++i) width += glyphs[static_cast<uint8_t>(text[i])].width;
  return width;
}
}  // namespace bw
