// Furniture-like blocks and decor pieces on the object's own floor level: wall-layer and
// decor-layer blocks with their blockers, some moved along the tileset by the number in the
// object's type; decor pieces nothing stops the hero on, three of them drawn and mirrored at
// random; the tall piece whose top rows go to the shared higher layer; and the level-themed pieces
// cut from the level's band of the tileset, split between the decor and water layers.

#include "game/dungeon/handlers/placed_object_values.h"

namespace bw::game::scenery_pieces {

using placed_objects::Placing;
using placed_objects::PlacedObject;

BW_VAR(TMID_Tiles_Higher);
BW_VAR(Level);
BW_VAR_AS(LevelNumber, "Index");
BW_FUNCTION(real);
BW_FUNCTION(choose);
BW_FUNCTION(irandom);
BW_FUNCTION(FlipCoin_Bool);
BW_FUNCTION(Prob);
BW_FUNCTION(ForcedObj_SceneryPiece);

// (room, values); the piece is chosen by the values' Gid.
BW_SCRIPT(ForcedObj_SceneryPiece) {
  const PlacedObject o(Arg(1));
  Placing p{*this};
  const Value layer = o.ObjsLayer();
  const Value walls = o.TmWalls, decor = o.TmDecor, water = o.TmWater, higher = Global(TMID_Tiles_Higher);
  const double x = o.PosX, y = o.PosY, tw = o.TilesW, th = o.TilesH;
  const auto n = [&] { return Call(real, o.ObjType).Real(); };
  // The first row of the level's band, read afresh at each stamp.
  const auto R = [&] { return 4 + 6 * (Member(Global(Level), LevelNumber).Get().Real() - 1); };
  switch (o.Gid.Int()) {
    case 213:
      p.Stamp(walls, 42, 82, 4, 4, x, y);
      p.Blocker(layer, x + 8, y, tw - 2, th);
      break;
    case 149:
      p.Stamp(walls, 26, 86, 4, 3, x, y);
      p.Blocker(layer, x, y, tw, th);
      break;
    case 150:
      p.Stamp(walls, 27, 89, 3, 3, x, y);
      p.Blocker(layer, x, y, tw, th);
      break;
    case 215:
      p.Stamp(walls, 142, 31, 4, 2, x, y);
      break;
    case 162:
      p.Stamp(walls, 50, 80, 4, 6, x, y);
      p.Blocker(layer, x, y, 4, 6);
      break;
    case 163:
      p.Stamp(walls, 58, 80, 4, 5, x, y);
      p.Blocker(layer, x, y, 4, 5);
      break;
    case 159:
      p.Stamp(walls, 66 + 3 * n(), 76, 3, 4, x, y);
      p.Blocker(layer, x, y, 3, 4);
      break;
    case 156: {
      p.Stamp(walls, 46, 83, 1, 2, x, y);
      double last = x;  // left edge of the last middle piece
      for (int i = 0; i < tw - 2; ++i) {
        last = x + 8 + 8 * i;
        p.Stamp(walls, 47 + i % 2, 83, 1, 2, last, y);
      }
      p.Stamp(walls, 49, 83, 1, 2, last + 8, y);
      p.Blocker(layer, x, y, tw, th);
      break;
    }
    case 158:
      p.Stamp(decor, 50 + 4 * n(), 76, 4, 4, x, y);
      p.Blocker(layer, x, y, 4, 4);
      break;
    case 160:
      p.Stamp(decor, 72 + 4 * n(), 76, 4, 4, x, y);
      p.Blocker(layer, x, y, 4, 4);
      break;
    case 161:
      p.Stamp(decor, 80, 76, 6, 3, x, y);
      p.Blocker(layer, x, y, 6, 3);
      break;
    case 164:
      p.Stamp(decor, 62, 80, 6, 5, x, y);
      p.Blocker(layer, x, y, 6, 5);
      break;
    case 165:
      p.Stamp(decor, 58 + 4 * n(), 85, 4, 5, x, y);
      p.Blocker(layer, x, y, 4, 5);
      break;
    case 166:
      p.Stamp(decor, 66 + 3 * n(), 85, 3, 5, x, y);
      p.Blocker(layer, x, y, 3, 5);
      break;
    case 168:
      p.Stamp(decor, 58 + 4 * n(), 90, 4, 3, x, y);
      p.Blocker(layer, x, y, 4, 3);
      break;
    case 169:
      p.Stamp(decor, 66 + 2 * n(), 90, 2, 3, x, y);
      p.Blocker(layer, x, y, 2, 3);
      break;
    case 167:
      p.Stamp(decor, 68, 81, 6, 4, x, y);
      p.Blocker(layer, x, y + 8, 6, 3);
      break;
    case 148:
      p.Stamp(decor, 26, 82, tw, th, x, y);
      p.Blocker(layer, x, y, tw, th);
      break;
    case 188:
      p.Stamp(decor, 48, 91, tw, th, x, y);
      p.Blocker(layer, x, y, tw, th);
      break;
    case 189:
      p.Stamp(decor, 54, 86 + 2 * n(), tw, th, x, y);
      break;
    case 194:
      p.Stamp(decor, 50, 90, tw, th, x, y);
      break;
    case 195:
      p.Stamp(decor, 52, 88, 1, 2, x, y);
      break;
    case 196:
      p.Stamp(decor, 53, 88, 1, 2, x, y);
      break;
    case 191: {
      const double r = 76 + Call(choose, 14, 16).Real();
      const bool m = Call(FlipCoin_Bool).Truthy();
      p.Stamp(decor, 52, r, 2, 2, x, y, m);
      break;
    }
    case 297: {
      const int k = Call(irandom, 9).Int();
      const bool m = Call(Prob, 0.5).Truthy();
      p.Stamp(decor, 118 + 2 * (k % 5), 80 + 2 * (k / 5), 2, 2, x, y, m);
      break;
    }
    case 299: {
      const int pair = p.Property(o.Props, "Index").Int();
      const int v = Call(choose, 2 * pair, 2 * pair + 1).Int();
      const bool m = Call(Prob, 0.5).Truthy();
      // C++ keeps the sign of the dividend in % and truncates in /, as the piece's arithmetic does.
      p.Stamp(decor, 128 + 2 * (v % 4), 80 + 2 * (v / 4), 2, 2, x, y, m);
      break;
    }
    case 170:
      p.Stamp(higher, 74, 81, 6, 3, x, y);
      p.Stamp(decor, 74, 84, 6, 1, x, y + 24);
      p.Blocker(layer, x, y + 16, tw, 2);
      break;
    case 272:
      p.Stamp(decor, 152, R(), 2, 3, x, y);
      p.Stamp(water, 152, R() + 3, 2, 1, x, y + 24);
      break;
    case 269:
      p.Stamp(water, 154, R(), 2, 1, x, y);
      p.Stamp(decor, 154, R() + 1, 2, 3, x, y + 8);
      break;
    case 270:
      p.Stamp(decor, 152, R() + 4, 3, 2, x, y);
      p.Stamp(water, 155, R() + 4, 1, 2, x + 24, y);
      break;
    case 271:
      p.Stamp(water, 148, R() + 4, 1, 2, x, y);
      p.Stamp(decor, 149, R() + 4, 3, 2, x + 8, y);
      break;
    default:
      break;
  }
}

}  // namespace bw::game::scenery_pieces
