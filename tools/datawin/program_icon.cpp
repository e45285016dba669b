/*
 * Composes the icon on a 16 x 16 bitmap, a gold-rimmed disc with the outlined hero over it, and
 * enlarges it as the last step.
 */
#include "tools/datawin/program_icon.h"

#include "tools/datawin/art_canvas.h"
#include "tools/datawin/art_recipes.h"
#include "tools/datawin/figure_art.h"

namespace bw::datawin {

CBitmap32 ProgramIcon(int32_t size) {
  // Drawn at the 16 x 16 the game's people are drawn at, then scaled.
  constexpr int32_t kCell = 16;
  CBitmap32 small(kCell, kCell, 0);
  art::Disc(small, 0, 0, kCell, kCell, art::Rgb(220, 180, 80));
  art::Disc(small, 1, 1, kCell - 2, kCell - 2, art::Rgb(90, 40, 120));
  // 12 x 14, so the offset (2, 1) below centres it on the disc.
  CBitmap32 figure(kCell - 4, kCell - 2, 0);
  art::DrawPerson(figure, 0, 0, figure.width, figure.height, art::ArtRecipes::HeroLook(0), art::Facing::Down, art::Pose::Stand, 0, 1);
  art::Outline(figure);
  // Clear pixels are skipped, or the figure's empty corners would punch holes in the disc.
  for (int32_t y = 0; y < figure.height; ++y)
    for (int32_t x = 0; x < figure.width; ++x)
      if ((art::At(figure, x, y) >> 24) != 0) art::Put(small, x + 2, y + 1, art::At(figure, x, y));
  return small.Resized(size, size);
}

}  // namespace bw::datawin
