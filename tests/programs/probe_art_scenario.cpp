// brasswick_dungeonprobe -art F (with -walk): the picture a person would look at. At frame F the
// probe saves the window's picture as "art.png" and prints "probe art hero x= y= facing= view=X,Y"
// (the hero's place and facing, and the top-left corner of the game's camera in the room), so
// that a test can find him, the floor around him and the HUD on the picture.

#include <string>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"

namespace bw::game::probe_art {

BW_VAR(Facing);
BW_VAR(X);
BW_VAR(Y);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(screen_save);

namespace {

std::string Num(const Value& v) { return v.IsUndefined() ? "undefined" : std::to_string(int64_t(v.Real())); }

}  // namespace

void Frame(RoutineFrame& f, int frame, int at) {
  if (frame != at) return;
  f.Call(screen_save, "art.png");
  Console_Main()->Output("probe art hero x=%s y=%s facing=%s view=%s,%s\n", Num(f.Member(asset::oTavin, x)).c_str(),
                         Num(f.Member(asset::oTavin, y)).c_str(), Num(f.Member(asset::oTavin, Facing)).c_str(),
                         Num(f.Member(asset::oCamera, X)).c_str(), Num(f.Member(asset::oCamera, Y)).c_str());
}

}  // namespace bw::game::probe_art

namespace bw::game::dungeon_probe {

void ArtProbe_Frame(RoutineFrame& f, int frame, int at) { probe_art::Frame(f, frame, at); }

}  // namespace bw::game::dungeon_probe
