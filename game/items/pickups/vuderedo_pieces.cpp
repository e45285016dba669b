// Vuderedo pieces: the piece as a pickup (its colour drawn by weight), and the fixed half placed
// in a room, which asks through the dialogue box whether to fuse a matching piece; if so the two
// halves rise apart, close together and merge, the stone sinks into a puff, two reward chests of
// the colour's source appear, the piece leaves the inventory and the light fades out. The game is
// paused from the answer to the reward.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::vuderedo_pieces {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_VAR(ShadowOffsetY);
BW_VAR(InWaterSprW);
BW_VAR(Index);
BW_VAR(RoomIndex);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vx_Other);
BW_VAR(vy_Other);
BW_VAR(t);
BW_VAR(BaseX);
BW_VAR(BaseY);
BW_VAR(BaseX_Other);
BW_VAR(BaseY_Other);
BW_VAR(SpriteY);
BW_VAR(SpriteY_Other);
BW_VAR(WaypointX);
BW_VAR(WaypointY);
BW_VAR(WaypointX_Other);
BW_VAR(WaypointY_Other);
BW_VAR(Merge);
BW_VAR(MergeConnected);
BW_VAR(ConnectSound);
BW_VAR(PoofInst);
BW_VAR(TreasureLightDim);
BW_VAR(TreasureLightColor);
BW_VAR(LightStr);
BW_VAR(LightY);
BW_VAR(LightY_Treasure);
BW_VAR(LightIndex);
BW_VAR(State);
BW_VAR(DB_Init);
BW_VAR(FuseInit);
BW_VAR(DBScriptFunction_VuderedoMatch);
BW_VAR(Dialogue_Match);
BW_VAR(Dialogue_NoMatch);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(Script);
BW_VAR(Paused);
BW_VAR(LargeMapItems);

BW_FUNCTION(event_inherited);
BW_FUNCTION(method);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(point_direction);
BW_FUNCTION(point_distance);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(irandom_range);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(Vuderedo_PickIndex);
BW_FUNCTION(Vuderedo_Update);
BW_FUNCTION(VuderedoMain_SetIndex);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(Inventory_ItemExists);
BW_FUNCTION(Inventory_FindItem);
BW_FUNCTION(Inventory_Add);
BW_FUNCTION(Treasure_Create);
BW_FUNCTION(UpdateState);
BW_FUNCTION(oItem_Vuderedo_Main_DBScriptFunction_VuderedoMatch);

// The item class of a piece, passed to the inventory calls together with Index, which tells the
// colours apart.
constexpr int32_t kVuderedo = 23;
constexpr int32_t kPuff = 252;
constexpr int32_t kSparkle = 285;
constexpr int32_t kShadow = 648;
constexpr int32_t kOtherHalf = 446;
constexpr int32_t kConnectSound = 110, kRiseSound = 112, kMergeSound = 114, kPuffSound = 73;
constexpr int32_t kNoContents = -99;
constexpr int32_t kStanding = 1;

// Plays once at priority 1; the final false turns looping off.
static void Play(RoutineFrame& f, int32_t sound) { f.Call(audio_play_sound, Value::Asset(ASSET_SOUND, sound), 1, false); }

BW_OBJECT_EVENT(oItem_Vuderedo, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
  // The drawn index goes straight to Item_SetIndex, so the colour is fixed when the piece is
  // created.
  Call(Item_SetIndex, Call(Vuderedo_PickIndex));
  Self(InWaterSprW) = 16;
}

// The match test the dialogue runs: a piece of this colour in the inventory.
BW_SCRIPT(oItem_Vuderedo_Main_DBScriptFunction_VuderedoMatch) {
  // Runs as a method bound to the fixed half, so Index is the colour of that half even though the
  // dialogue box makes the call.
  Return(Call(Inventory_ItemExists, kVuderedo, Self(Index).Get()));
}

BW_OBJECT_EVENT(oItem_Vuderedo_Main, Create, 0) {
  // RoomIndex and Index are read below but not set here, so whoever places the half must set both
  // before this event runs.
  Self(vx) = 0;
  Self(vy) = 0;
  Self(vx_Other) = 0;
  Self(vy_Other) = 0;
  Self(t) = 0;
  Self(BaseX) = Self(x).Get();
  Self(BaseY) = Self(y).Get();
  Self(BaseX_Other) = Self(x).Get();
  Self(BaseY_Other) = Self(y).Get();
  // BaseY is the ground line where the shadow is drawn, and SpriteY the height at which the half
  // itself is drawn. They start equal and separate as the half rises. The names ending in _Other
  // hold the same for the second half.
  Self(SpriteY) = Self(y).Get();
  Self(SpriteY_Other) = Self(y).Get();
  Self(WaypointX) = 0;
  Self(WaypointY) = 0;
  Self(WaypointX_Other) = 0;
  Self(WaypointY_Other) = 0;
  Self(Merge) = false;
  Self(MergeConnected) = false;
  Self(ConnectSound) = false;
  Self(PoofInst) = -4;
  Self(TreasureLightDim) = false;
  Self(TreasureLightColor) = 0.6;
  Self(LightStr) = 2;
  Self(LightY) = Self(y).Get();
  // The lowest point of the light while the stone sinks: 24 below the starting position.
  Self(LightY_Treasure) = Self(y).Get() + Value(24);
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), Self(LightStr).Get(),
                          Array({1, 1, 1}), Value());
  Call(VuderedoMain_SetIndex, Self(Index).Get());
  Self(State) = 0;
  Self(DB_Init) = false;
  Self(FuseInit) = false;
  // Binding to this id makes Self inside the script mean this instance, whoever calls it.
  Self(DBScriptFunction_VuderedoMatch) =
      Call(method, Self(id).Get(), FunctionValue(oItem_Vuderedo_Main_DBScriptFunction_VuderedoMatch));
  Self(Dialogue_Match) = "Match found! Fuse vuderedo?";
  Self(Dialogue_NoMatch) = "No matching vuderedos found.";
  // ds_grid_set takes the column before the row, so calls with the same third argument fill one
  // row. The grid is not garbage collected; the CleanUp event has to destroy it.
  const Value grid = Call(ds_grid_create, 4, 5);
  Self(DB_Script) = grid;
  Call(ds_grid_set, grid, 0, 0, 5);
  Call(ds_grid_set, grid, 1, 0, Self(DBScriptFunction_VuderedoMatch).Get());
  Call(ds_grid_set, grid, 2, 0, 1);
  Call(ds_grid_set, grid, 3, 0, 2);
  Call(ds_grid_set, grid, 0, 1, 1);
  Call(ds_grid_set, grid, 1, 1, Self(Dialogue_Match).Get());
  Call(ds_grid_set, grid, 2, 1, 4);
  Call(ds_grid_set, grid, 3, 1, 3);
  Call(ds_grid_set, grid, 0, 2, 0);
  Call(ds_grid_set, grid, 1, 2, Self(Dialogue_NoMatch).Get());
  Call(ds_grid_set, grid, 2, 2, 3);
  Call(ds_grid_set, grid, 0, 3, 7);
  Call(ds_grid_set, grid, 1, 3, 0);
  Call(ds_grid_set, grid, 0, 4, 7);
  Call(ds_grid_set, grid, 1, 4, 1);
}

static void Radius(RoutineFrame& f, const Value& r) {
  f.Call(Lighting_UpdateLight_Radius, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), r);
}
static void Grey(RoutineFrame& f, const Value& level) {
  // The same level in all three channels keeps the light white or grey while its brightness
  // changes.
  f.Call(Lighting_UpdateLight_RGB, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), RoutineFrame::Array({level, level, level}));
}
static void HeroStands(RoutineFrame& f) {
  // With makes each oTavin instance self in turn, so UpdateState acts on the hero and not on the
  // stone; without a hero the loop does nothing.
  for (With w(f, Value(asset::oTavin)); w.Next();) f.Call(UpdateState, kStanding);
}

static void RiseApart(RoutineFrame& f) {
  // State 2: this half moves right and up, the other left and up, at the speeds that FusionStart
  // set. BaseY does not change, so the shadows stay on the ground.
  f.Self(BaseX) += f.Self(vx).Get();
  f.Self(SpriteY) += f.Self(vy).Get();
  // The limits suit the directions of travel: rightward for this half, leftward for the other, and
  // upward, where y gets smaller, for both. They put each half exactly on its waypoint, which the
  // equality test below relies on.
  if (f.Self(BaseX) >= f.Self(WaypointX).Get()) f.Self(BaseX) = f.Self(WaypointX).Get();
  if (f.Self(SpriteY) <= f.Self(WaypointY).Get()) f.Self(SpriteY) = f.Self(WaypointY).Get();
  f.Self(BaseX_Other) += f.Self(vx_Other).Get();
  f.Self(SpriteY_Other) += f.Self(vy_Other).Get();
  if (f.Self(BaseX_Other) <= f.Self(WaypointX_Other).Get()) f.Self(BaseX_Other) = f.Self(WaypointX_Other).Get();
  if (f.Self(SpriteY_Other) <= f.Self(WaypointY_Other).Get()) f.Self(SpriteY_Other) = f.Self(WaypointY_Other).Get();
  // The light grows with height: radius 1 on the ground, and 1 + 12 / 30 = 1.4 at the top of the
  // 12 pixel rise.
  Radius(f, Value(1) + (f.Self(BaseY).Get() - f.Self(SpriteY).Get()) / Value(30));
  if (f.Self(BaseX) == f.Self(WaypointX).Get() && f.Self(SpriteY) == f.Self(WaypointY).Get() &&
      f.Self(BaseX_Other) == f.Self(WaypointX_Other).Get() && f.Self(SpriteY_Other) == f.Self(WaypointY_Other).Get()) {
    f.Self(State) = 3;
    // The horizontal speeds go back to zero because CloseTogether builds up its own from rest. The
    // halves then hang still for 80 steps until alarm 0 sets Merge.
    f.Self(vx) = 0;
    f.Self(vx_Other) = 0;
    f.Self(alarm)[0] = 80;
  }
}

static void CloseTogether(RoutineFrame& f) {
  // State 3 covers two waits, before Merge is set and after the halves have met; in both nothing
  // moves.
  if (!f.Self(Merge).Truthy() || f.Self(MergeConnected).Truthy()) return;
  // The halves speed up by 0.025 a step to at most 0.5. From x + 8 this half has covered 0.025 *
  // (1 + 2 + ... + 20) = 5.25 after 20 steps, which brings it to x + 2.75, within the 3 pixels
  // that count as meeting.
  f.Self(vx) -= Value(0.025);
  if (f.Self(vx) <= Value(-0.5)) f.Self(vx) = -0.5;
  f.Self(vx_Other) += Value(0.025);
  if (f.Self(vx_Other) >= Value(0.5)) f.Self(vx_Other) = 0.5;
  f.Self(BaseX) += f.Self(vx).Get();
  f.Self(BaseX_Other) += f.Self(vx_Other).Get();
  // Sounds a little before contact, when this half is within 6 pixels of the centre, about 13
  // steps in. The flag keeps it from playing again on the following steps.
  if (!f.Self(ConnectSound).Truthy() && f.Self(BaseX) <= f.Self(x).Get() + Value(6)) {
    Play(f, kConnectSound);
    f.Self(ConnectSound) = true;
  }
  if (f.Self(BaseX) <= f.Self(x).Get() + Value(3) && f.Self(BaseX_Other) >= f.Self(x).Get() - Value(3)) {
    f.Self(MergeConnected) = true;
    // The joined stone hangs for 80 steps before alarm 1 sends it down, while alarm 2 starts the
    // sparkles almost at once. The state stays 3 until alarm 1.
    f.Self(alarm)[1] = 80;
    f.Self(alarm)[2] = 1;
  }
}

static void Sink(RoutineFrame& f) {
  // State 4: alarm 1 has moved BaseY to y + 32, and the halves start from y - 12, so the 44 pixels
  // take about 110 steps at 0.4.
  f.Self(SpriteY) += Value(0.4);
  f.Self(SpriteY_Other) += Value(0.4);
  f.Self(LightY) += Value(0.3);
  // The light falls more slowly than the stone and stops at its limit: 24 pixels at 0.3 take about
  // 80 steps.
  if (f.Self(LightY) >= f.Self(LightY_Treasure).Get()) f.Self(LightY) = f.Self(LightY_Treasure).Get();
  // The joined halves are centred 3 pixels left of BaseX, so the light, the shadow and the puff
  // all use that offset.
  f.Call(Lighting_UpdateLight_Pos, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), f.Self(BaseX).Get() - Value(3),
         f.Self(LightY).Get());
  // Shrinks from nearly 0.6 + 44 / 50 = 1.48 at the start of the fall to 0.6 when the stone
  // reaches the ground line.
  Radius(f, Value(0.6) + (f.Self(BaseY).Get() - f.Self(SpriteY).Get()) / Value(50));
  if (f.Self(SpriteY) >= f.Self(BaseY).Get()) {
    // The puff's id is kept because state 5 waits for that instance to disappear.
    f.Self(PoofInst) = f.Call(instance_create_layer, f.Self(BaseX).Get() - Value(3), f.Self(SpriteY).Get() - Value(6),
                              "ObjsHigher_Upper", kPuff);
    f.Self(State) = 5;
  }
}

static void Reward(RoutineFrame& f) {
  // Both chests get this code for both of their last two arguments; an Index of 2 gives 7, for
  // example.
  const Value code = f.Self(Index).Get() + Value(5);  // 5 green, 6 blue, 7 red, 8 gold
  f.Call(Treasure_Create, f.Self(RoomIndex).Get(), f.Self(x).Get() - Value(16), f.Self(y).Get() + Value(18), kNoContents,
         false, Value(), Value(), code, code);
  f.Call(Treasure_Create, f.Self(RoomIndex).Get(), f.Self(x).Get(), f.Self(y).Get() + Value(18), kNoContents, false,
         Value(), Value(), code, code);
  Grey(f, f.Self(TreasureLightColor).Get());
  // The slot must be found before the piece is taken out, since Inventory_Add with an amount of -1
  // is told which slot to take it from.
  const Value slot = f.Call(Inventory_FindItem, kVuderedo, f.Self(Index).Get(), Value());
  f.Call(Inventory_Add, kVuderedo, f.Self(Index).Get(), -1, slot);
  // The list search gives -1 when this stone is not on the map list; the check keeps that from
  // being used as a position to delete.
  const Value at = f.Call(ds_list_find_index, RoutineFrame::Global(LargeMapItems).Get(), f.Self(id).Get());
  if (at != -1) f.Call(ds_list_delete, RoutineFrame::Global(LargeMapItems).Get(), at);
  RoutineFrame::Global(Paused) = false;
  // Moving on at once makes this a single payment; staying in state 6 would create two more chests
  // and take another piece on the next step.
  f.Self(State) = 7;
  HeroStands(f);
  // The light stays at its reward level for 90 steps before alarm 3 lets state 7 dim it.
  f.Self(alarm)[3] = 90;
}

// Both halves set off for their waypoints so that they arrive together.
static void FusionStart(RoutineFrame& f) {
  // The other half goes 8 left and 12 up, this one 8 right and 12 up.
  f.Self(WaypointX_Other) = f.Self(BaseX_Other).Get() - Value(8);
  f.Self(WaypointY_Other) = f.Self(BaseY_Other).Get() - Value(12);
  const Value dirOther = f.Call(point_direction, f.Self(BaseX_Other).Get(), f.Self(SpriteY_Other).Get(),
                                f.Self(WaypointX_Other).Get(), f.Self(WaypointY_Other).Get());
  const Value distOther = f.Call(point_distance, f.Self(BaseX_Other).Get(), f.Self(SpriteY_Other).Get(),
                                 f.Self(WaypointX_Other).Get(), f.Self(WaypointY_Other).Get());
  f.Self(vx_Other) = f.Call(lengthdir_x, 0.25, dirOther);
  f.Self(vy_Other) = f.Call(lengthdir_y, 0.25, dirOther);
  f.Self(WaypointX) = f.Self(BaseX).Get() + Value(8);
  f.Self(WaypointY) = f.Self(BaseY).Get() - Value(12);
  const Value dir = f.Call(point_direction, f.Self(BaseX).Get(), f.Self(SpriteY).Get(), f.Self(WaypointX).Get(),
                           f.Self(WaypointY).Get());
  const Value dist = f.Call(point_distance, f.Self(BaseX).Get(), f.Self(SpriteY).Get(), f.Self(WaypointX).Get(),
                            f.Self(WaypointY).Get());
  // Speed is scaled by the distance ratio, so both journeys take the same number of steps. With
  // equal distances of about 14.4 pixels both move at 0.25 and need about 58 steps.
  const Value speed = Value(0.25) * (dist / distOther);
  f.Self(vx) = f.Call(lengthdir_x, speed, dir);
  f.Self(vy) = f.Call(lengthdir_y, speed, dir);
  f.Self(State) = 2;
  Play(f, kRiseSound);
  // Without this the Step event would call FusionStart again on each step and move the waypoints
  // further away.
  f.Self(FuseInit) = false;
}

BW_OBJECT_EVENT(oItem_Vuderedo_Main, Step, 0) {
  // DB_Init is a one-time request to open the dialogue. It is handled before the state is read, so
  // state 1 already runs in this step and finds the box in place.
  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", asset::oDialogueBox);
    Member(Global(DB_Inst).Get(), Script) = Self(DB_Script).Get();
    Self(DB_Init) = false;
    Self(State) = 1;
  }
  // A copy taken once, so exactly one state's work is done per step; a state set inside a branch
  // takes effect on the next step.
  const Value state = Self(State);
  if (state == 0) {
    Call(Vuderedo_Update);
  } else if (state == 1) {
    Call(Vuderedo_Update);
    // The box going away is the sign that the dialogue has ended. Only exit code 1 starts the
    // fusion; any other code returns the stone to waiting, where it can be asked again.
    if (!Call(instance_exists, Global(DB_Inst).Get()).Truthy()) {
      if (Global(DB_ExitCode) == 1) {
        // Read at the end of this same step, so FusionStart moves the state on to 2 before this
        // branch could run again.
        Self(FuseInit) = true;
        HeroStands(*this);
        Global(Paused) = true;
      } else {
        Self(State) = 0;
      }
    }
  } else if (state == 2) {
    RiseApart(*this);
  } else if (state == 3) {
    CloseTogether(*this);
  } else if (state == 4) {
    Sink(*this);
  } else if (state == 5) {
    // The sound and the reward wait until the puff has finished and its instance is gone.
    if (!Call(instance_exists, Self(PoofInst).Get()).Truthy()) {
      Play(*this, kPuffSound);
      Self(State) = 6;
    }
  } else if (state == 6) {
    Reward(*this);
  } else if (state == 7) {
    if (Self(TreasureLightDim).Truthy()) {
      // From 0.6 the light goes dark in about six steps, and then the stone destroys itself. The
      // return skips the rest of the event, and the CleanUp event releases the light and the grid.
      Self(TreasureLightColor) -= Value(0.1);
      Grey(*this, Self(TreasureLightColor).Get());
      if (Self(TreasureLightColor) <= Value(0)) {
        Call(instance_destroy);
        return;
      }
    }
  }
  if (Self(FuseInit).Truthy()) FusionStart(*this);
}

// Fires 80 steps after both halves reach their waypoints and lets CloseTogether begin to move
// them.
BW_OBJECT_EVENT(oItem_Vuderedo_Main, Alarm, 0) { Self(Merge) = true; }

BW_OBJECT_EVENT(oItem_Vuderedo_Main, Alarm, 1) {
  Play(*this, kMergeSound);
  // Moving the ground line down 32 pixels gives Sink its target and takes the shadow there at
  // once, while the halves are still in the air.
  Self(BaseY) = Self(y).Get() + Value(32);
  Self(BaseY_Other) = Self(y).Get() + Value(32);
  Self(State) = 4;
}

// A sparkle every 12 steps from the moment the halves meet.
BW_OBJECT_EVENT(oItem_Vuderedo_Main, Alarm, 2) {
  const Value sparkle =
      Call(instance_create_layer, Self(BaseX).Get() + Call(irandom_range, -12, 4),
           Self(SpriteY).Get() + Call(irandom_range, -12, 0), "ObjsHigher_Upper", kSparkle);
  // A smaller depth is drawn nearer the viewer, so the sparkle appears in front of the stone.
  Member(sparkle, depth) = Self(depth).Get() - Value(10);
  // An alarm fires once, so it is set again here; the sparkles go on until the instance is
  // destroyed.
  Self(alarm)[2] = 12;
}

// Starts the fade that state 7 carries out, 90 steps after the reward.
BW_OBJECT_EVENT(oItem_Vuderedo_Main, Alarm, 3) { Self(TreasureLightDim) = true; }

BW_OBJECT_EVENT(oItem_Vuderedo_Main, Draw, 0) {
  const Value state = Self(State);
  // From the puff onwards the stone is invisible, but the instance lives on to pay the reward and
  // fade its light.
  if (state == 5 || state == 6 || state == 7) return;
  const Value shadow = Value::Asset(ASSET_SPRITE, kShadow);
  // In states 0 and 1 only the fixed half is on show. The second half is drawn before the first,
  // so the first lies on top where they overlap.
  if (state == 2 || state == 3 || state == 4) {
    // Once the halves have met they share a single shadow, the one drawn below at BaseX - 3, so
    // the second half's own is left out.
    if (!Self(MergeConnected).Truthy()) Call(draw_sprite, shadow, 0, Self(BaseX_Other).Get(), Self(BaseY_Other).Get());
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, kOtherHalf), Self(image_index).Get(), Self(BaseX_Other).Get(),
         Self(SpriteY_Other).Get());
  }
  if (state == 4 || Self(MergeConnected).Truthy()) {
    Call(draw_sprite, shadow, 0, Self(BaseX).Get() - Value(3), Self(BaseY).Get());
  } else {
    Call(draw_sprite, shadow, 0, Self(BaseX).Get(), Self(BaseY).Get());
  }
  Call(draw_sprite, Self(sprite_index).Get(), Self(image_index).Get(), Self(BaseX).Get(), Self(SpriteY).Get());
}

BW_OBJECT_EVENT(oItem_Vuderedo_Main, CleanUp, 0) {
  // CleanUp also runs when the room ends, where Destroy does not, so the light and the grid are
  // released even if no fusion took place.
  Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get());
  Call(ds_grid_destroy, Self(DB_Script).Get());
}

}  // namespace bw::game::vuderedo_pieces
