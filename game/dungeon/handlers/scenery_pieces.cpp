// Furniture-like blocks and decor pieces on the object's own floor level: wall-layer and
// decor-layer blocks with their blockers, some moved along the tileset by the number in the
// object's type; decor pieces nothing stops the hero on, three of them drawn and mirrored at
// random; the tall piece whose top rows go to the shared higher layer; and the level-themed pieces
// cut from the level's band of the tileset, split between the decor and water layers.

#include "game/dungeon/template_object_values.h"

namespace bw::game::scenery_pieces {

using template_objects::ObjectValues;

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
  const ObjectValues o(*this, Arg(0), Arg(1));
  const Value layer = o.Layer("Objs_");
  const Value walls = o.TmWalls, decor = o.TmDecor, water = o.TmWater, higher = Global(TMID_Tiles_Higher);
  const double x = o.PosX.Real(), y = o.PosY.Real(), tw = o.TilesW.Real(), th = o.TilesH.Real();
  const auto n = [&] { return Call(real, o.ObjType).Real(); };
  // The first row of the level's band, read afresh at each stamp.
  const auto R = [&] { return 4 + 6 * (Member(Global(Level), LevelNumber).Get().Real() - 1); };
  switch (o.Gid.Int()) {
    case 213:
      o.StampBare(walls, x, y, 42, 82, 4, 4);
      o.Blocker(layer, x + 8, y, tw - 2, th);
      break;
    case 149:
      o.StampBare(walls, x, y, 26, 86, 4, 3);
      o.Blocker(layer, x, y, tw, th);
      break;
    case 150:
      o.StampBare(walls, x, y, 27, 89, 3, 3);
      o.Blocker(layer, x, y, tw, th);
      break;
    case 215:
      o.StampBare(walls, x, y, 142, 31, 4, 2);
      break;
    case 162:
      o.StampBare(walls, x, y, 50, 80, 4, 6);
      o.Blocker(layer, x, y, 4, 6);
      break;
    case 163:
      o.StampBare(walls, x, y, 58, 80, 4, 5);
      o.Blocker(layer, x, y, 4, 5);
      break;
    case 159:
      o.StampBare(walls, x, y, 66 + 3 * n(), 76, 3, 4);
      o.Blocker(layer, x, y, 3, 4);
      break;
    case 156: {
      o.StampBare(walls, x, y, 46, 83, 1, 2);
      double last = x;  // left edge of the last middle piece
      for (int i = 0; i < tw - 2; ++i) {
        last = x + 8 + 8 * i;
        o.StampBare(walls, last, y, 47 + i % 2, 83, 1, 2);
      }
      o.StampBare(walls, last + 8, y, 49, 83, 1, 2);
      o.Blocker(layer, x, y, tw, th);
      break;
    }
    case 158:
      o.StampBare(decor, x, y, 50 + 4 * n(), 76, 4, 4);
      o.Blocker(layer, x, y, 4, 4);
      break;
    case 160:
      o.StampBare(decor, x, y, 72 + 4 * n(), 76, 4, 4);
      o.Blocker(layer, x, y, 4, 4);
      break;
    case 161:
      o.StampBare(decor, x, y, 80, 76, 6, 3);
      o.Blocker(layer, x, y, 6, 3);
      break;
    case 164:
      o.StampBare(decor, x, y, 62, 80, 6, 5);
      o.Blocker(layer, x, y, 6, 5);
      break;
    case 165:
      o.StampBare(decor, x, y, 58 + 4 * n(), 85, 4, 5);
      o.Blocker(layer, x, y, 4, 5);
      break;
    case 166:
      o.StampBare(decor, x, y, 66 + 3 * n(), 85, 3, 5);
      o.Blocker(layer, x, y, 3, 5);
      break;
    case 168:
      o.StampBare(decor, x, y, 58 + 4 * n(), 90, 4, 3);
      o.Blocker(layer, x, y, 4, 3);
      break;
    case 169:
      o.StampBare(decor, x, y, 66 + 2 * n(), 90, 2, 3);
      o.Blocker(layer, x, y, 2, 3);
      break;
    case 167:
      o.StampBare(decor, x, y, 68, 81, 6, 4);
      o.Blocker(layer, x, y + 8, 6, 3);
      break;
    case 148:
      o.StampBare(decor, x, y, 26, 82, tw, th);
      o.Blocker(layer, x, y, tw, th);
      break;
    case 188:
      o.StampBare(decor, x, y, 48, 91, tw, th);
      o.Blocker(layer, x, y, tw, th);
      break;
    case 189:
      o.StampBare(decor, x, y, 54, 86 + 2 * n(), tw, th);
      break;
    case 194:
      o.StampBare(decor, x, y, 50, 90, tw, th);
      break;
    case 195:
      o.StampBare(decor, x, y, 52, 88, 1, 2);
      break;
    case 196:
      o.StampBare(decor, x, y, 53, 88, 1, 2);
      break;
    case 191: {
      const double r = 76 + Call(choose, 14, 16).Real();
      const bool m = Call(FlipCoin_Bool).Truthy();
      o.StampBare(decor, x, y, 52, r, 2, 2, m);
      break;
    }
    case 297: {
      const int k = Call(irandom, 9).Int();
      const bool m = Call(Prob, 0.5).Truthy();
      o.StampBare(decor, x, y, 118 + 2 * (k % 5), 80 + 2 * (k / 5), 2, 2, m);
      break;
    }
    case 299: {
      const int pair = o.Property("Index").Int();
      const int v = Call(choose, 2 * pair, 2 * pair + 1).Int();
      const bool m = Call(Prob, 0.5).Truthy();
      // C++ keeps the sign of the dividend in % and truncates in /, as the piece's arithmetic does.
      o.StampBare(decor, x, y, 128 + 2 * (v % 4), 80 + 2 * (v / 4), 2, 2, m);
      break;
    }
    case 170:
      o.StampBare(higher, x, y, 74, 81, 6, 3);
      o.StampBare(decor, x, y + 24, 74, 84, 6, 1);
      o.Blocker(layer, x, y + 16, tw, 2);
      break;
    case 272:
      o.StampBare(decor, x, y, 152, R(), 2, 3);
      o.StampBare(water, x, y + 24, 152, R() + 3, 2, 1);
      break;
    case 269:
      o.StampBare(water, x, y, 154, R(), 2, 1);
      o.StampBare(decor, x, y + 8, 154, R() + 1, 2, 3);
      break;
    case 270:
      o.StampBare(decor, x, y, 152, R() + 4, 3, 2);
      o.StampBare(water, x + 24, y, 155, R() + 4, 1, 2);
      break;
    case 271:
      o.StampBare(water, x, y, 148, R() + 4, 1, 2);
      o.StampBare(decor, x + 8, y, 149, R() + 4, 3, 2);
      break;
    default:
      break;
  }
}

}  // namespace bw::game::scenery_pieces
