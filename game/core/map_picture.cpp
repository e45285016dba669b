#include "game/core/map_picture.h"

#include <algorithm>
#include <cstdint>

#include "game/core/routine.h"

namespace bw::game {

namespace map_picture {
BW_FUNCTION(buffer_create);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(buffer_fill);
BW_FUNCTION(buffer_set_surface);
BW_FUNCTION(sprite_create_from_surface);
constexpr int kBufferFixed = 0, kBufferU32 = 5;
}  // namespace map_picture

MapPicture::MapPicture(RoutineFrame& f, int w, int h)
    : f_(f), w_(w), h_(h), buffer_(f.Call(map_picture::buffer_create, w * h * 4, map_picture::kBufferFixed, 1)) {}

MapPicture::~MapPicture() { f_.Call(map_picture::buffer_delete, buffer_); }

void MapPicture::Fill(int x, int y, int w, int h, int colour, int alpha) {
  const int x0 = std::max(x, 0), x1 = std::min(x + w, w_), y0 = std::max(y, 0), y1 = std::min(y + h, h_);
  if (x0 >= x1 || y0 >= y1) return;
  // The surface's bytes are R, G, B, A: the little-endian word of the game colour with its alpha,
  // passed as the signed word of those bits (the fill stores a value's low 32 bits).
  const int32_t word = int32_t((uint32_t(colour) & 0xFFFFFFu) | (alpha != 0 ? 0xFF000000u : 0u));
  // A rectangle as wide as the picture is one run.
  if (x0 == 0 && x1 == w_) {
    f_.Call(map_picture::buffer_fill, buffer_, y0 * w_ * 4, map_picture::kBufferU32, word, (y1 - y0) * w_ * 4);
    return;
  }
  for (int row = y0; row < y1; ++row)
    f_.Call(map_picture::buffer_fill, buffer_, (row * w_ + x0) * 4, map_picture::kBufferU32, word, (x1 - x0) * 4);
}

Value MapPicture::MakeSprite(const Value& surface, const Value& w, const Value& h) {
  f_.Call(map_picture::buffer_set_surface, buffer_, surface, 0);
  return f_.Call(map_picture::sprite_create_from_surface, surface, 0, 0, w, h, false, false, 0, 0);
}

}  // namespace bw::game
