/*
 * Draws people, hero pieces and creatures from boxes, discs and lines sized as integer fractions
 * of the cell, so the same code serves different cell sizes. DrawPerson composes Body and Head and
 * handles dying and lying abed by itself; DrawHeroPiece draws one part, or the whole person, in a
 * bitmap of its own and copies it over. DrawCreature fills the whole picture by body plan, and
 * plans that leave its switch share the eyes, mouth, hurt flash, fading and outline below it.
 * Motion comes from the step number, often from its lowest bit.
 */
#include "tools/datawin/figure_art.h"

#include <algorithm>

#include "tools/datawin/art_canvas.h"

namespace bw::datawin::art {

namespace {

// The head: a skin disc with hair over the back of it and eyes on the side it faces.
void Head(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, const PersonLook& look, Facing facing,
          bool hurt) {
  Disc(p, x, y, w, h, look.skin);
  // Hair takes two fifths of the height and at least one row: a head 10 high gets 4 rows, above
  // the eyes on row 6.
  const int32_t hairH = std::max(1, h * 2 / 5);
  switch (facing) {
    case Facing::Down: Box(p, x + 1, y, w - 2, hairH, look.hair); break;
    // From behind, hair covers the whole disc, and no eyes are drawn below.
    case Facing::Up: Disc(p, x, y, w, h, look.hair); break;
    case Facing::Left:
      Box(p, x + 1, y, w - 2, hairH, look.hair);
      // The half away from the face is covered further down. For an odd width the extra column
      // goes to the hair: 9 wide starts at 4 and runs 5.
      Box(p, x + w / 2, y, w - w / 2, h * 3 / 4, look.hair);
      break;
    case Facing::Right:
      Box(p, x + 1, y, w - 2, hairH, look.hair);
      Box(p, x, y, w / 2, h * 3 / 4, look.hair);
      break;
  }
  const int32_t eyeY = y + h * 3 / 5;
  const uint32_t eye = hurt ? Rgb(220, 40, 40) : kInk;
  if (facing == Facing::Down) {
    // The two formulas keep the eyes symmetrical for even and odd widths: 10 wide gives columns 3
    // and 6, 9 wide gives 2 and 6.
    Put(p, x + w / 2 - 2, eyeY, eye);
    Put(p, x + (w + 1) / 2 + 1, eyeY, eye);
  } else if (facing == Facing::Left) {
    Put(p, x + 1, eyeY, eye);
  } else if (facing == Facing::Right) {
    Put(p, x + w - 2, eyeY, eye);
  }
  // Headgear comes last so that it lies over the hair; other numbers leave the head bare.
  switch (look.headgear) {
    case 1: Box(p, x, y, w, std::max(1, h / 4), look.trim); break;
    case 2:
      Box(p, x, y, w, std::max(2, h / 3), Rgb(150, 155, 170));
      Box(p, x + w / 2 - 1, y, 2, std::max(2, h / 3), Rgb(110, 115, 130));
      break;
    case 3: Box(p, x, y, w, std::max(1, h / 3), look.trim); Box(p, x, y, 1, h * 3 / 4, look.trim); Box(p, x + w - 1, y, 1, h * 3 / 4, look.trim); break;
    case 4:
      // The crown reaches two rows above y, outside the box given for the head.
      Box(p, x + 1, y - 1, w - 2, 2, Rgb(240, 200, 60));
      Put(p, x + 1, y - 2, Rgb(240, 200, 60));
      Put(p, x + w / 2, y - 2, Rgb(240, 200, 60));
      Put(p, x + w - 2, y - 2, Rgb(240, 200, 60));
      break;
    default: break;
  }
}

// The body and legs below the head. `swing` -1, 0 or 1 moves the legs and arms apart.
void Body(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t bodyH, int32_t legH, const PersonLook& look,
          Facing facing, Pose pose, int32_t swing, int32_t reach) {
  // Five eighths of the width, centred: 16 wide gives a body of 10 starting at column 3.
  const int32_t bw = std::max(3, w * 5 / 8), bx = x + (w - bw) / 2;
  Box(p, bx, y, bw, bodyH, look.tunic);
  Box(p, bx, y + bodyH - 1, bw, 1, look.trim);  // belt
  // Just under half the body, which leaves a gap between the legs: a body of 10 gives two legs of
  // 4 with 2 clear.
  const int32_t legW = std::max(1, bw / 2 - 1);
  // Seen from the front or back, a step is shown by drawing one leg a row shorter.
  const int32_t leftLeg = legH - (swing < 0 ? 1 : 0), rightLeg = legH - (swing > 0 ? 1 : 0);
  const bool side = facing == Facing::Left || facing == Facing::Right;
  if (side) {
    // Seen from the side the legs stride apart.
    const int32_t c = bx + bw / 2 - legW / 2;
    // Both legs start from one centred column and move in opposite directions. The second is
    // darker and drawn over the first, so with no swing only the darker leg shows.
    Box(p, c - swing, y + bodyH, legW, legH, look.legs);
    Box(p, c + swing, y + bodyH, legW, legH, Shade(look.legs, 3, 4));
  } else {
    Box(p, bx, y + bodyH, legW, leftLeg, look.legs);
    Box(p, bx + bw - legW, y + bodyH, legW, rightLeg, look.legs);
  }
  // Arms.
  const uint32_t arm = look.skin;
  if (pose == Pose::Hold) {
    // The raised arms start four rows above the body and end on its top row.
    Box(p, bx - 1, y - 4, 1, 5, arm);
    Box(p, bx + bw, y - 4, 1, 5, arm);
  } else if (pose == Pose::Attack) {
    // The arm reaches out to the side he faces.
    switch (facing) {
      case Facing::Down: Box(p, bx + bw - 1, y + bodyH - 1, 2, 2 + reach, arm); break;
      // Up and Left move the start back by the same amount as they lengthen, so the shoulder end
      // stays put while the hand goes out.
      case Facing::Up: Box(p, bx, y - 2 - reach, 2, 3 + reach, arm); break;
      case Facing::Left: Box(p, bx - 2 - reach, y + 1, 3 + reach, 2, arm); break;
      case Facing::Right: Box(p, bx + bw - 1, y + 1, 3 + reach, 2, arm); break;
    }
  } else if (!side) {
    // The arm opposite the shortened leg drops a row.
    Box(p, bx - 1, y + 1 + (swing > 0 ? 1 : 0), 1, bodyH - 2, arm);
    Box(p, bx + bw, y + 1 + (swing < 0 ? 1 : 0), 1, bodyH - 2, arm);
  } else {
    // From the side a single arm shows, and its swing is mirrored with the facing.
    Box(p, bx + bw / 2 + (facing == Facing::Right ? swing : -swing), y + 1, 1, bodyH - 2, arm);
  }
}

int32_t SwingOf(Pose pose, int32_t step) {
  if (pose != Pose::Walk) return 0;
  static const int32_t kCycle[4] = {0, 1, 0, -1};
  // The double remainder keeps the index in 0 to 3 for negative steps too: -1 becomes 3 and gives
  // -1.
  return kCycle[((step % 4) + 4) % 4];
}

}  // namespace

void DrawPerson(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, const PersonLook& look, Facing facing,
                Pose pose, int32_t step, int32_t steps) {
  if (pose == Pose::Die) {
    // Falling over: upright, then leaning, then lying along the ground.
    const int32_t phase = steps > 1 ? std::min(2, step * 3 / steps) : 2;
    // The frames are split in thirds: with six, steps 0 and 1 stand, 2 and 3 lean, 4 and 5 lie. A
    // single frame goes straight to lying.
    if (phase == 0) {
      // Calls back in with the Hurt pose, which does not return to this branch; step 0 is even, so
      // the pale flash shows.
      DrawPerson(p, x, y, w, h, look, Facing::Down, Pose::Hurt, 0, 1);
      return;
    }
    // In a 16 by 24 cell the figure is 10 high while leaning and 8 when lying. Its top is taken
    // from the bottom edge, so it sinks and stays on the ground.
    const int32_t lie = std::max(3, std::min(h, w) / 2 + (phase == 1 ? 2 : 0));
    const int32_t ly = y + h - lie;
    Box(p, x + 1, ly + lie / 3, w - lie, lie - lie / 3, look.tunic);
    Disc(p, x + w - lie - 1, ly, lie, lie, look.skin);
    // Hair must follow the disc, as it covers the left half of the head.
    Box(p, x + w - lie - 1, ly, lie / 2, lie, look.hair);
    Box(p, x, ly + lie / 3, 2, lie / 2, look.legs);
    Put(p, x + w - 3, ly + lie / 2, kInk);
    return;
  }
  if (pose == Pose::Abed) {
    // The head is 4 to 8 wide and centred: a cell of 16 gives 8, starting at column 4.
    const int32_t headW = std::max(4, std::min(w - 4, 8)), hx = x + (w - headW) / 2, hy = y + 1;
    Disc(p, x + 1, y, w - 2, headW - 1, kWhite);  // the pillow
    Disc(p, hx, hy, headW, headW, look.skin);
    Box(p, hx, hy, headW, 2, look.hair);
    Put(p, hx, hy + 2, look.hair), Put(p, hx + headW - 1, hy + 2, look.hair);
    const int32_t eyes = hy + headW / 2;
    // Four frames repeat: 0 eyes closed, 1 open, 2 open and speaking, 3 closed and turned grey.
    const bool open = step % 4 == 1 || step % 4 == 2;
    for (const int32_t ex : {hx + headW / 2 - 2, hx + headW / 2 + 1})
      if (open) Put(p, ex, eyes, kInk);
      else Put(p, ex, eyes, Mix(look.skin, kInk, 140));
    if (step % 4 == 2) Put(p, hx + headW / 2, eyes + 2, Mix(look.skin, kInk, 200));  // speaking
    // The blanket up to her chin, the shape of her body under it.
    const int32_t by = hy + headW - 1;
    // The height stops one short of the cell, leaving its last row uncovered.
    Box(p, x + 1, by, w - 2, y + h - 1 - by, look.tunic);
    Box(p, x + 1, by, w - 2, 2, Mix(look.tunic, kWhite, 110));  // the turned-down sheet
    Box(p, x + w / 2 - 2, by + 3, 4, std::max(1, y + h - by - 6), Mix(look.tunic, kWhite, 40));
    // The greying goes through every pixel of p that is not clear, not just this cell, so anything
    // else drawn in p turns grey with it.
    if (step % 4 == 3)
      for (uint32_t& px : p.pixels)
        if ((px >> 24) != 0) {
          const uint32_t grey = (((px >> 16) & 255) + ((px >> 8) & 255) + (px & 255)) / 3;
          px = Rgb(grey, grey, grey);
        }
    return;
  }
  const bool hurt = pose == Pose::Hurt;
  // A height of 24 gives a head of 10, a body of 7 and legs of 6; the minimums keep each part
  // visible in tiny cells.
  const int32_t headH = std::max(3, h * 10 / 24), bodyH = std::max(2, h * 7 / 24);
  const int32_t legH = std::max(1, h - headH - bodyH - 1);
  const int32_t headW = std::max(3, std::min(w - 2, headH));
  // Walking bobs the figure; a standing figure with several frames breathes.
  const int32_t bob = (pose == Pose::Walk || (pose == Pose::Stand && steps > 1)) && (step & 1) != 0 ? 1 : 0;
  // The figure leans a pixel away from the side faced when that is left or right; Up and Down lean
  // left.
  const int32_t lean = hurt ? (facing == Facing::Left ? 1 : -1) : 0;
  const int32_t top = y + 1 + bob;
  // The arm grows by a pixel per step and stops at 3.
  const int32_t reach = pose == Pose::Attack ? std::min(3, step) : 0;
  // The body begins on the head's last row, so the head is drawn after it. Taking bob off the legs
  // keeps the feet still: at height 24 the parts end at row 24 whether top is 1 or 2.
  Body(p, x + lean, top + headH - 1, w, bodyH, legH + 1 - bob, look, facing, pose, SwingOf(pose, step), reach);
  Head(p, x + (w - headW) / 2 + lean, top, headW, headH, look, facing, hurt);
  // Only even steps are paled, so the figure blinks. This too touches all of p.
  if (hurt) {
    // A hurt figure flashes pale.
    for (uint32_t& px : p.pixels)
      if ((px >> 24) != 0 && (step & 1) == 0) px = Mix(px, kWhite, 120);
  }
}

void DrawHeroPiece(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, const PersonLook& look, HeroPiece piece,
                   Facing facing, Pose pose, int32_t step, int32_t headEnd) {
  // A separate bitmap keeps the outline and the recolouring in DrawPerson to this piece alone.
  CBitmap32 cell(w, h);
  switch (piece) {
    // The step count is fixed at 4, so a standing hero breathes and a dying one stands for steps 0
    // and 1, leans at 2 and lies at 3.
    case HeroPiece::Whole: DrawPerson(cell, 0, 0, w, h, look, facing, pose, step, 4); break;
    case HeroPiece::Head: {
      // Drawn 8 to 10 rows above the body: the head fills the cell's upper rows.
      const int32_t hw = std::min(w - 4, 10);
      // Starting on row 2 leaves the two rows that the crown needs.
      Head(cell, (w - hw) / 2, 2, hw, std::min(h - 4, 10), look, facing, pose == Pose::Hurt);
      break;
    }
    case HeroPiece::Arm: {
      // The sleeve from the side of the cell the body lies on, the fist at the far end.
      const int32_t fist = std::max(2, std::min(w, h) * 3 / 8), sleeve = std::max(1, w - fist - 1);
      // A 16 by 16 cell gives a fist of 6 and a sleeve of 9, with one column left beyond the fist.
      // Facing up or down uses the same layout as right.
      const int32_t y0 = std::max(0, h / 2 - fist / 2);
      const bool right = facing != Facing::Left;
      Box(cell, right ? 0 : w - sleeve, y0, sleeve, fist, look.tunic);
      Box(cell, right ? 0 : w - sleeve, y0 + fist - 1, sleeve, 1, look.trim);
      Box(cell, right ? sleeve : 1, y0, fist, fist, look.skin);
      break;
    }
    case HeroPiece::Body: {
      const int32_t plain = std::max(2, h * 7 / 16), legs = h - plain - 4;
      // The body stretches to three rows past headEnd, and the legs give up what it gains. With h
      // 32 and headEnd 15, it grows from 14 to 18 and the legs shrink from 14 to 10. The inner max
      // keeps the upper bound from falling below plain, which std::clamp requires.
      const int32_t bodyH = std::clamp(headEnd + 3, plain, std::max(plain, h - 6));
      Body(cell, 0, 2, w, bodyH, std::max(2, legs - (bodyH - plain)), look, facing, pose, SwingOf(pose, step),
           pose == Pose::Attack ? 2 : 0);
      break;
    }
  }
  Outline(cell);
  for (int32_t j = 0; j < h; ++j)
    for (int32_t i = 0; i < w; ++i) {
      // Clear pixels are passed to Put like the others, not skipped.
      const uint32_t c = At(cell, i, j);
      Put(p, x + i, y + j, c);
    }
}

const char* BodyPlanName(BodyPlan plan) {
  static const char* const kNames[] = {"blob",  "bat",  "beetle", "eye",   "serpent", "ghost",
                                       "knight", "spider", "plant", "beast", "bird",   "golem",
                                       "crab",  "jelly", "wisp",   "mushroom"};
  // The table must follow the order of BodyPlan. A value beyond it gives "?", and so does a
  // negative one, which becomes huge as size_t.
  return static_cast<size_t>(plan) < std::size(kNames) ? kNames[static_cast<size_t>(plan)] : "?";
}

namespace {

// Eyes on the side the creature faces (none from behind).
void Eyes(CBitmap32& p, int32_t cx, int32_t y, int32_t spread, Facing facing, bool hurt) {
  const uint32_t white = kWhite, pupil = hurt ? Rgb(230, 40, 40) : kInk;
  // An eye is two rows, white above and pupil below, so y is the upper row.
  auto eye = [&](int32_t ex) {
    Put(p, ex, y, white);
    Put(p, ex, y + 1, pupil);
  };
  switch (facing) {
    // The -1 balances the pair in an even width: cx 8 with spread 3 gives columns 5 and 10 of 16.
    case Facing::Down: eye(cx - spread); eye(cx + spread - 1); break;
    case Facing::Left: eye(cx - spread - 1); eye(cx - 1); break;
    case Facing::Right: eye(cx); eye(cx + spread); break;
    case Facing::Up: break;
  }
}

}  // namespace

void DrawCreature(CBitmap32& p, BodyPlan plan, uint32_t colour, Facing facing, Pose pose, int32_t step,
                  int32_t steps) {
  const int32_t w = p.width, h = p.height;
  const uint32_t dark = Shade(colour, 3, 5), light = Mix(colour, kWhite, 90);
  const int32_t cx = w / 2;
  const int32_t bob = (pose == Pose::Walk || pose == Pose::Stand) && (step & 1) ? 1 : 0;
  const bool hurt = pose == Pose::Hurt;
  const int32_t s = std::min(w, h);
  // The mouth is 1 row at step 0, 2 at step 1 and 3 from then on; 0 means closed and also serves
  // as the flag for attacking.
  const int32_t open = pose == Pose::Attack ? 1 + std::min(2, step) : 0;
  int32_t eyeY = h / 2;
  switch (plan) {
    case BodyPlan::Blob: {
      const int32_t bh = h * 2 / 3 - bob;
      // The disc is a third taller than the body and runs past the bottom edge, which makes a
      // dome: at height 24 it starts on row 8 and would end at 29.
      Disc(p, 1, h - bh, w - 2, bh + bh / 3, colour);
      Box(p, 1, h - 2, w - 2, 2, dark);
      Disc(p, w / 4, h - bh + 1, w / 4, bh / 4 + 1, light);
      eyeY = h - bh * 2 / 3;
      break;
    }
    case BodyPlan::Bat: {
      // On odd steps the wing tips drop by a quarter of the height, whatever the pose.
      const int32_t flap = (step & 1) ? h / 4 : 0;
      Disc(p, cx - s / 6, h / 3, s / 3 + 1, s / 3 + 1, colour);
      Line(p, cx, h / 2, 0, h / 5 + flap, dark, 2);
      Line(p, cx, h / 2, w - 1, h / 5 + flap, dark, 2);
      Line(p, 1, h / 5 + flap, cx - 2, h * 2 / 3, dark);
      Line(p, w - 2, h / 5 + flap, cx + 2, h * 2 / 3, dark);
      eyeY = h / 3 + s / 8;
      break;
    }
    case BodyPlan::Beetle: {
      Disc(p, 2, h / 4 + bob, w - 4, h * 2 / 3, colour);
      Box(p, cx, h / 4 + bob, 1, h * 2 / 3, dark);
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t ly = h / 3 + k * h / 6 + bob;
        // The right side is one step out of phase with the left, so opposite legs move in turn.
        Line(p, 2, ly, 0, ly + ((k + step) & 1), kInk);
        Line(p, w - 3, ly, w - 1, ly + ((k + step + 1) & 1), kInk);
      }
      eyeY = h / 4 + 2 + bob;
      break;
    }
    case BodyPlan::Eye: {
      const int32_t hover = (step & 1);
      Disc(p, 1, 1 + hover, w - 2, h - 4, colour);
      Disc(p, w / 4, h / 4 + hover, w / 2, h / 2 - 1, kWhite);
      int32_t ix = cx - s / 8, iy = h / 3 + hover;
      // The iris slides towards the side faced: with s 24, by 3 columns sideways or 2 rows up or
      // down.
      if (facing == Facing::Left) ix -= s / 8;
      if (facing == Facing::Right) ix += s / 8;
      if (facing == Facing::Up) iy -= s / 10;
      if (facing == Facing::Down) iy += s / 10;
      Disc(p, ix, iy, s / 4, s / 4, hurt ? Rgb(220, 40, 40) : kInk);
      Box(p, cx - 1, h - 3, 2, 2, dark);
      // This plan returns early because the iris is its eye; the shared pair would land on top of
      // it. It must therefore do its own outline.
      Outline(p);
      return;
    }
    case BodyPlan::Serpent: {
      const int32_t seg = std::max(2, s / 4);
      for (int32_t k = 0; k < 4; ++k) {
        // The division comes last so the segments span the width: 24 wide with seg 6 puts them at
        // 1, 6, 11 and 17. Neighbours rise a row in turn, which makes the wriggle.
        const int32_t sx = 1 + k * (w - seg - 2) / 3, sy = h - seg - 1 - (((k + step) & 1) ? 1 : 0);
        Disc(p, sx, sy, seg + 1, seg + 1, k == 3 ? colour : (k & 1 ? dark : colour));
      }
      Disc(p, w - seg - 3, h - 2 * seg - 2, seg + 2, seg + 2, colour);
      eyeY = h - 2 * seg;
      // The head sits at the right end for each facing, so the eyes are placed there and not at
      // the picture's centre.
      Eyes(p, w - seg / 2 - 2, eyeY, 1, facing, hurt);
      if (open) Box(p, w - 2, h - 2 * seg, 2, open, Rgb(200, 40, 60));
      Outline(p);
      return;
    }
    case BodyPlan::Ghost: {
      Disc(p, 1, 1 + bob, w - 2, h - 2, colour);
      Box(p, 1, h / 2 + bob, w - 2, h / 2 - 1 - bob, colour);
      // Clears every third column of the last two rows for a ragged hem, which shifts by a column
      // on odd steps.
      for (int32_t k = 0; k < w; k += 3) Put(p, k + (step & 1), h - 1, kClear), Put(p, k + (step & 1), h - 2, kClear);
      eyeY = h / 3 + bob;
      break;
    }
    case BodyPlan::Knight: {
      PersonLook look{light, dark, colour, dark, kInk, 2};
      // DrawPerson does the face, the hurt flash and the fall itself, so returning afterwards
      // avoids applying the shared versions on top.
      DrawPerson(p, 0, 0, w, h, look, facing, pose, step, steps);
      Outline(p);
      return;
    }
    case BodyPlan::Spider: {
      Disc(p, cx - s / 4, h / 3 + bob, s / 2, s / 2, colour);
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t ly = h / 3 + k * s / 8 + bob, lift = ((k + step) & 1);
        // The feet fan out, from 2 rows above the joint for the first leg to 1 below for the last,
        // before the lift is added.
        Line(p, cx - s / 4, ly, 0, ly - 2 + k + lift, kInk);
        Line(p, cx + s / 4, ly, w - 1, ly - 2 + k + lift, kInk);
      }
      eyeY = h / 3 + s / 8 + bob;
      break;
    }
    case BodyPlan::Plant: {
      Box(p, cx - 1, h / 2, 2, h / 2, Rgb(60, 150, 60));
      Disc(p, 1, h - 4, w / 2 - 1, 4, Rgb(70, 170, 70));
      Disc(p, w / 2, h - 4, w / 2 - 1, 4, Rgb(70, 170, 70));
      for (int32_t k = 0; k < 6; ++k) {
        static const int32_t kDx[6] = {0, 3, 3, 0, -3, -3}, kDy[6] = {-3, -2, 2, 3, 2, -2};
        // Petal offsets are scaled to the picture: 3 becomes 6 pixels when s is 32. The flower's
        // centre is drawn afterwards and covers their inner ends.
        Disc(p, cx - 2 + kDx[k] * s / 16, h / 4 + kDy[k] * s / 16 + bob, 4, 4, light);
      }
      Disc(p, cx - s / 5, h / 4 - s / 8 + bob, s * 2 / 5, s * 2 / 5, colour);
      eyeY = h / 4 + bob;
      // The plant opens its mouth inside the flower, and the shared mouth below leaves this plan
      // out.
      if (open) Box(p, cx - 1, eyeY + 2, 3, open, kInk);
      break;
    }
    case BodyPlan::Beast: {
      const bool side = facing == Facing::Left || facing == Facing::Right;
      if (side) {
        Disc(p, 1, h / 3 + bob, w - 4, h / 2, colour);
        // In side view the head fills the half faced, so the eyes go there too, and this view
        // returns before the centred ones.
        const int32_t hx = facing == Facing::Right ? w - s / 2 : 0;
        Disc(p, hx, h / 5 + bob, s / 2, s / 2, colour);
        for (int32_t k = 0; k < 4; ++k) Box(p, 2 + k * (w - 6) / 3, h - 3 + ((k + step) & 1), 2, 3, dark);
        eyeY = h / 5 + s / 6 + bob;
        Eyes(p, hx + s / 4, eyeY, 2, facing, hurt);
        Outline(p);
        return;
      }
      Disc(p, 1, h / 4 + bob, w - 2, h * 2 / 3, colour);
      Disc(p, 1, 1 + bob, s / 4, s / 4, dark);
      Disc(p, w - 1 - s / 4, 1 + bob, s / 4, s / 4, dark);
      Box(p, 2, h - 3, 3, 3, dark);
      Box(p, w - 5, h - 3, 3, 3, dark);
      eyeY = h / 3 + bob;
      break;
    }
    case BodyPlan::Bird: {
      Disc(p, w / 5, h / 3 + bob, w * 3 / 5, h / 2, colour);
      // At height 24 the wings sit 4 rows higher on odd steps and 3 lower on even ones, in every
      // pose.
      const int32_t flap = (step & 1) ? -h / 6 : h / 8;
      Disc(p, 0, h / 3 + flap, w / 3, h / 4, dark);
      Disc(p, w - w / 3, h / 3 + flap, w / 3, h / 4, dark);
      const int32_t bx = facing == Facing::Left ? w / 5 - 2 : facing == Facing::Right ? w * 4 / 5 : cx - 1;
      Box(p, bx, h / 2 + bob, 2, 2, Rgb(240, 190, 50));
      eyeY = h / 3 + 1 + bob;
      break;
    }
    case BodyPlan::Golem: {
      // Bob is added to the top and taken off the height, so the base stays on its row while the
      // body sinks.
      Box(p, 1, h / 3 + bob, w - 2, h * 2 / 3 - 1 - bob, dark);
      Box(p, w / 5, 1 + bob, w * 3 / 5, h / 3 + 1, colour);
      Box(p, 0, h / 3 + 1 + bob, 2, h / 3, colour);
      Box(p, w - 2, h / 3 + 1 + bob, 2, h / 3, colour);
      Box(p, w / 4, h / 2 + bob, w / 2, 1, light);
      eyeY = h / 6 + bob;
      break;
    }
    case BodyPlan::Crab: {
      Disc(p, 2, h / 3 + bob, w - 4, h / 2, colour);
      const int32_t pinch = open ? 1 : 0;
      Disc(p, 0, h / 6 - pinch, s / 3, s / 3, dark);
      Disc(p, w - s / 3, h / 6 - pinch, s / 3, s / 3, dark);
      for (int32_t k = 0; k < 3; ++k) Box(p, 3 + k * (w - 7) / 2, h - 3 + ((k + step) & 1), 1, 3, kInk);
      eyeY = h / 3 + bob;
      break;
    }
    case BodyPlan::Jelly: {
      Disc(p, 1, 1 + bob, w - 2, h / 2, colour);
      // A tentacle hangs every three columns; the lower ends shift by a column in turn, so
      // neighbours sway against each other.
      for (int32_t k = 1; k < w - 1; k += 3)
        Line(p, k, h / 2 + bob, k + (((k / 3) + step) & 1), h - 1, dark);
      eyeY = h / 4 + bob;
      break;
    }
    case BodyPlan::Wisp: {
      const int32_t f = step & 1;
      Disc(p, 2, h / 3, w - 4, h * 2 / 3 - 1, colour);
      // Two thick lines meet in one tip above the disc to form the flame, and the tip flickers by
      // a row.
      Line(p, cx, 0 + f, w / 4, h / 2, colour, 3);
      Line(p, cx, 0 + f, w * 3 / 4, h / 2, colour, 3);
      Disc(p, w / 3, h / 2, w / 3, h / 3, light);
      eyeY = h / 2;
      break;
    }
    case BodyPlan::Mushroom:
    // Count is drawn as a mushroom, so that value also gives a picture.
    case BodyPlan::Count: {
      Disc(p, 0, 1 + bob, w, h / 2, colour);
      Box(p, w / 4, h / 3 + bob, w / 2, h * 2 / 3 - bob, Rgb(235, 220, 190));
      Disc(p, w / 5, 2 + bob, 3, 3, light);
      Disc(p, w * 3 / 5, 3 + bob, 3, 3, light);
      eyeY = h / 2 + 1 + bob;
      break;
    }
  }
  // Drawn after the body so the eyes lie on top; eyeY was set by the plan's own branch.
  Eyes(p, cx, eyeY, std::max(2, s / 6), facing, hurt);
  if (open && plan != BodyPlan::Plant) Box(p, cx - 1, eyeY + 3, 3, open, Rgb(150, 20, 40));
  // The flash is on even steps, as for people, and comes after the face so that eyes and mouth
  // pale as well.
  if (hurt && (step & 1) == 0)
    for (uint32_t& px : p.pixels)
      if ((px >> 24) != 0) px = Mix(px, kWhite, 140);
  if (pose == Pose::Die) {
    // Fading apart: each frame clears more of the figure in a fixed scatter.
    const uint32_t gone = steps > 0 ? static_cast<uint32_t>((step + 1) * 256 / (steps + 1)) : 128;
    // With three steps the limit is 64, 128 and 192 of 256, so the last frame still keeps about a
    // quarter. The hash depends on position alone, so a pixel once cleared stays cleared in later
    // frames.
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i)
        if ((Hash(static_cast<uint32_t>(i), static_cast<uint32_t>(j), 7) & 255) < gone) Put(p, i, j, kClear);
  }
  // The outline goes last so that it follows what is left after the fading.
  Outline(p);
}

}  // namespace bw::datawin::art
