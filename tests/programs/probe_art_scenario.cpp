// brasswick_dungeonprobe -art F (with -walk): the picture a person would look at. Twenty frames
// before F, once the hero's walk in has ended, the probe sets a pile of coins on the floor beside
// him (ItemSpawn, no spawn motion), so that the picture holds an item; an enemy comes from -species
// when the test asks for one. At frame F the probe saves the window's picture as "art.png" and
// prints "probe art hero x= y= facing= view=X,Y" (the hero's place and facing, and the top-left
// corner of the game's camera in the room), then one line per thing in the camera's view that a
// test looks for on the picture: "probe art enemy sprite=NAME box=L,T,R,B", "probe art item
// sprite=NAME box=L,T,R,B" (the instance's sprite and bounding box in the room) and "probe art
// door x= y= location= status=" (a doorway's corner, wall and state). While the inventory screen is
// open: "probe art inventory menu=X,Y,W" (its menu line's corner in the room and its width) and
// "probe art inventory status=S" (the central bag's state, 2 when open).

#include <string>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"

namespace bw::game::probe_art {

constexpr int kCoins = 40;
constexpr int kItemLead = 20;  // frames before the picture that the item is set down
constexpr int kViewW = 256, kViewH = 224;

BW_VAR(Facing);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(FloorLevel);
BW_VAR(Location);
BW_VAR(Status);
BW_VAR(MenuX);
BW_VAR(MenuY);
BW_VAR(MenuStrW);
BW_VAR(Inventory);
BW_VAR(Bags);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);
BW_FUNCTION(screen_save);
BW_FUNCTION(sprite_get_name);
BW_FUNCTION(ItemSpawn);

namespace {

std::string Num(const Value& v) { return v.IsUndefined() ? "undefined" : std::to_string(int64_t(v.Real())); }
std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : Num(v); }

void Say(const std::string& line) { Base_ConsoleMain()->Output("%s\n", line.c_str()); }

// The instances of `object` and its children whose box meets the camera's view, by sprite and box.
void SayInView(RoutineFrame& f, int object, const char* what, double vx, double vy) {
  for (With w(f, Value(object)); w.Next();) {
    const double l = f.Self(bbox_left).Real(), t = f.Self(bbox_top).Real();
    const double r = f.Self(bbox_right).Real(), b = f.Self(bbox_bottom).Real();
    if (r < vx || l >= vx + kViewW || b < vy || t >= vy + kViewH) continue;
    Say(std::string("probe art ") + what + " sprite=" + Text(f.Call(sprite_get_name, f.Self(sprite_index))) +
        " box=" + Num(f.Self(bbox_left)) + "," + Num(f.Self(bbox_top)) + "," + Num(f.Self(bbox_right)) + "," +
        Num(f.Self(bbox_bottom)));
  }
}

}  // namespace

void Frame(RoutineFrame& f, int frame, int at) {
  if (frame == at - kItemLead) {
    for (With w(f, asset::oTavin); w.Next();)
      f.Call(ItemSpawn, kCoins, f.Self(x) + Value(28), f.Self(y) - Value(6), 0, 0, f.Self(FloorLevel));
  }
  if (frame != at) return;
  f.Call(screen_save, "art.png");
  const Value vx = f.Member(asset::oCamera, X), vy = f.Member(asset::oCamera, Y);
  Say("probe art hero x=" + Num(f.Member(asset::oTavin, x)) + " y=" + Num(f.Member(asset::oTavin, y)) +
      " facing=" + Num(f.Member(asset::oTavin, Facing)) + " view=" + Num(vx) + "," + Num(vy));
  SayInView(f, asset::oEnemy, "enemy", vx.Real(), vy.Real());
  SayInView(f, asset::oItem, "item", vx.Real(), vy.Real());
  for (With w(f, Value(asset::oInventory)); w.Next();) {
    Say("probe art inventory menu=" + Num(f.Self(MenuX)) + "," + Num(f.Self(MenuY)) + "," + Num(f.Self(MenuStrW)));
    Say("probe art inventory status=" + Num(f.Member(f.Member(f.Global(Inventory), Bags)[5].Get(), Status)));
  }
  for (With w(f, Value(asset::oDoor)); w.Next();) {
    const double dx = f.Self(x).Real(), dy = f.Self(y).Real();
    if (dx < vx.Real() - 32 || dx >= vx.Real() + kViewW || dy < vy.Real() - 32 || dy >= vy.Real() + kViewH) continue;
    Say("probe art door x=" + Num(f.Self(x)) + " y=" + Num(f.Self(y)) + " location=" +
        Text(f.Self(Location)) + " status=" + Num(f.Self(Status)));
  }
}

}  // namespace bw::game::probe_art

namespace bw::game::dungeon_probe {

void ArtProbe_Frame(RoutineFrame& f, int frame, int at) { probe_art::Frame(f, frame, at); }

}  // namespace bw::game::dungeon_probe
