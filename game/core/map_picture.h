#pragma once
// A small map picture (a room's map pictures, its door marks) composed in a buffer on the CPU and
// made a sprite through a surface in one write and one read. Drawing it cell by cell on the
// graphics device cost a device round trip per picture (the software device's threads woken to
// draw a few hundred one-pixel runs), the floor build's largest cost; the buffer gives the same
// pixels: every draw the pictures made was an opaque or cleared rectangle, so a pixel is the
// colour of the last rectangle over it.

#include "game/core/routine_frame.h"

namespace bw::game {

class MapPicture {
 public:
  // A w x h picture (w, h > 0) of undefined pixels: the caller covers every pixel.
  MapPicture(RoutineFrame& f, int w, int h);
  ~MapPicture();
  MapPicture(const MapPicture&) = delete;
  MapPicture& operator=(const MapPicture&) = delete;

  // Pixels [x, x + w) x [y, y + h), clipped to the picture, in a game colour (0xBBGGRR) with the
  // alpha given (0 or 1), as a clear or an opaque rectangle leaves them.
  void Fill(int x, int y, int w, int h, int colour, int alpha);
  // The pixels written to `surface` (a surface of the picture's size) and its region from the
  // corner read back as a new sprite, as sprite_create_from_surface(surface, 0, 0, w, h, false,
  // false, 0, 0) makes it.
  Value MakeSprite(const Value& surface, const Value& w, const Value& h);

 private:
  RoutineFrame& f_;
  int w_, h_;
  Value buffer_;
};

}  // namespace bw::game
