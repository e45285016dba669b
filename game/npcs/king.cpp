// `oVillager_King`, the ghost of a king in a dungeon room: hidden until a medallion is used at the
// patch of waking water tiles, he fades in with his light, hovers, and talks on his own; he takes
// the Bombos Medallion for the Treasure Room Key, fades out and stays gone. The sign below him is
// off while he shows.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::king {

using asset::oMedallion;
using asset::oSign;
using asset::oTavin;

BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(HoverFrame);
BW_VAR(HoverY);
BW_VAR(Alpha);
BW_VAR(AwakeInit);
// Reveal is true during the fade-in; Revealed follows it and is not cleared again, even after he
// has gone. Sleep starts the fade-out, and SleepDone ends his Step for good.
BW_VAR(Reveal);
BW_VAR(Revealed);
BW_VAR(Sleep);
BW_VAR(SleepDone);
BW_VAR(DialogueIgnore);
BW_VAR(SignInst);
BW_VAR(Active);
BW_VAR(DB_Init);
BW_VAR(DB_InitDone);
BW_VAR(DB_Init_Child);
BW_VAR(DB_Init_GrandChild);
BW_VAR(DB_Started_GrandChild);
BW_VAR(ResponseIndex);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(Paused);
BW_VAR(TMID_Water_Lower);
BW_VAR(TavinSpr_Stand_Up);
BW_VAR(Facing);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(collision_rectangle);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(CollideTileBlock);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(UpdateState);
BW_FUNCTION(dsin);
BW_FUNCTION(Inventory_ItemExists);
BW_FUNCTION(Inventory_DeleteItemClass);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(HoldUpItem);
BW_FUNCTION(NPC_SetResponse);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {
constexpr int32_t kMedallionClass = 29;  // Bombos Medallion
constexpr int64_t kKeyClass = 22;        // Treasure Room Key
constexpr int32_t kAppearSound = 172;
// Change of alpha per step, the alpha at which he stops, and the share of it that goes to his
// light. Fading in takes 74 steps (73 reach 0.5475), fading out about 110, and his light peaks at
// 0.55 * 0.8 = 0.44.
constexpr double kFadeIn = 0.0075, kShown = 0.55, kFadeOut = 0.005, kLightFactor = 0.8;

Value Grey(const Value& v) { return RoutineFrame::Array({v, v, v}); }

// The sign standing just below him, or noone.
Value SignBelow(RoutineFrame& f) {
  // Stretches his bounding box 32 pixels downwards and returns an oSign instance touching it.
  return f.Call(collision_rectangle, f.Self(bbox_left), f.Self(bbox_top), f.Self(bbox_right),
                f.Self(bbox_bottom) + Value(32), oSign, false, true);
}

// The nine points around the hero, centre first, that may stand on the waking tiles.
constexpr int kAround[9][2] = {{0, 0}, {-8, 0}, {-8, 8}, {0, 8}, {8, 8}, {8, 0}, {8, -8}, {0, -8}, {-8, -8}};
}  // namespace

BW_OBJECT_EVENT(oVillager_King, Create, 0) {
  Call(event_inherited);
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Self(x), Self(y));
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex), Self(x) + Value(16), Self(y) + Value(16), 1,
                          Grey(0.8), Value());
  // The light exists from the start but is black, so the room gives no hint of him until the
  // fade-in raises it.
  Call(Lighting_UpdateLight_RGB, Self(RoomIndex), Self(LightIndex), Grey(0));
  Self(layer) = Call(layer_get_id, "Objs_Upper");
  Self(FloorLevel) = 2.0;
  Self(ItemHolding) = kKeyClass;
  Self(HoverFrame) = 0;
  Self(HoverY) = 0;
  Self(Alpha) = 0;
  Self(AwakeInit) = false;
  Self(Reveal) = false;
  Self(Revealed) = false;
  Self(Sleep) = false;
  Self(SleepDone) = false;
  Self(DialogueIgnore) = true;
}

BW_OBJECT_EVENT(oVillager_King, Alarm, 2) {
  // Runs 45 steps after he is fully shown and opens the talk by itself, without the hero asking.
  Self(DialogueIgnore) = false;
  Self(DB_Init) = true;
}

BW_OBJECT_EVENT(oVillager_King, Step, 0) {
  if (Self(SleepDone).Truthy()) return;
  // His Step runs no parent code, so he answers the talk request himself.
  if (Self(DB_Init_Child).Truthy()) {
    // Answering takes up the whole step: sign, fade and hover wait for the next one.
    Self(DB_Init_Child) = false;
    Self(DB_InitDone) = true;
    return;
  }
  if (Self(Revealed).Truthy()) {
    // Looked up and switched off again at every step while he shows, so a sign that was turned on
    // in between does not stay on.
    Self(SignInst) = SignBelow(*this);
    if (Self(SignInst) != noone) Member(Self(SignInst), Active) = false;
  }
  if (Self(Sleep).Truthy()) {
    Self(Alpha) -= kFadeOut;
    // In this last step the sign was switched off just above and is now switched on. SleepDone
    // then stops Step at its top, which keeps it on. The light is hidden instead of being given a
    // colour of zero or less.
    if (Self(Alpha).Get() <= 0) {
      const Value sign = SignBelow(*this);
      if (sign != noone) Member(sign, Active) = true;
      Self(SleepDone) = true;
      Call(Lighting_UpdateLight_Visible, Self(RoomIndex), Self(LightIndex), false);
    } else {
      Call(Lighting_UpdateLight_RGB, Self(RoomIndex), Self(LightIndex), Grey(Self(Alpha) * Value(kLightFactor)));
    }
    return;
  }
  // Waking: armed while a medallion's effect exists, tested once when it has gone.
  if (!Self(AwakeInit).Truthy() && !Self(Revealed).Truthy() && Call(instance_exists, oMedallion).Truthy())
    Self(AwakeInit) = true;
  if (Self(AwakeInit).Truthy() && !Call(instance_exists, oMedallion).Truthy()) {
    const Value hx = Member(oTavin, x), hy = Member(oTavin, y);
    bool hit = false;
    // One point on the tiles is enough. With the hero at (128, 160) the tests run (128, 160),
    // (120, 160), (120, 168) and so on until one hits.
    for (const auto& d : kAround) {
      if (Call(CollideTileBlock, Global(TMID_Water_Lower), hx + Value(d[0]), hy + Value(d[1]), 44, 89, 2, 2).Truthy()) {
        hit = true;
        break;
      }
    }
    if (hit) {
      Self(Reveal) = true;
      Call(audio_play_sound, kAppearSound, 1, false);
      Global(Paused) = true;
      // Inside the loop Self is the hero, so the state, facing and sprite set here are his and not
      // the king's.
      for (With w(*this, oTavin); w.Next();) {
        Call(UpdateState, 0, Value());
        Self(Facing) = 1;
        Self(sprite_index) = Global(TavinSpr_Stand_Up);
      }
    }
    // Cleared on a miss too, so each medallion effect gets one test and a miss needs another
    // medallion.
    Self(AwakeInit) = false;
  }
  if (Self(Reveal).Truthy()) {
    Self(Alpha) += kFadeIn;
    // Step 74 would give 0.555, so alpha is set back to exactly 0.55 before the light is coloured
    // from it.
    if (Self(Alpha).Get() >= kShown) {
      Self(Alpha) = kShown;
      Self(Reveal) = false;
      Self(Revealed) = true;
      Self(alarm)[2] = 45;
    }
    Call(Lighting_UpdateLight_RGB, Self(RoomIndex), Self(LightIndex), Grey(Self(Alpha) * Value(kLightFactor)));
  }
  if (!Self(Revealed).Truthy()) return;
  // Four degrees a step make a full swing in 90 steps; 356 + 4 wraps to 0. HoverY then moves
  // between -3 and 3.
  Self(HoverFrame) = (Self(HoverFrame) + Value(4)) % Value(360);
  Self(HoverY) = Call(dsin, Self(HoverFrame)) * Value(3);
  if (Self(DB_Init_GrandChild).Truthy()) {
    Self(DB_Init_GrandChild) = false;
    Self(DB_Started_GrandChild) = true;
    // Response 0 is the one whose Yes leads to the trade, so without the medallion it is replaced
    // by 4, which cannot reach it.
    if (Self(ResponseIndex) == 0 && !Call(Inventory_ItemExists, kMedallionClass, Value()).Truthy())
      Self(ResponseIndex) = 4;
  } else if (Self(DB_Started_GrandChild).Truthy() && !Call(instance_exists, Global(DB_Inst)).Truthy()) {
    Self(DB_Started_GrandChild) = false;
    // Once the box has gone, the response picks the next: -1 leads to 0, and 0 leads to 2 on exit
    // code 1 or else to 3. Response 2 makes the trade, while 3 and 4 go back to 0 for the next
    // talk.
    const Value response = Self(ResponseIndex);
    if (response == -1) {
      Call(NPC_SetResponse, 0);
    } else if (response == 0) {
      Call(NPC_SetResponse, Global(DB_ExitCode) == 1 ? 2 : 3);
    } else if (response == 2) {
      Global(Paused) = true;
      // Read before the loop, because inside it Self is the hero and ItemHolding would be looked
      // up on him. For the same reason the key is made at the hero's x and y.
      const Value given = Self(ItemHolding);
      for (With w(*this, oTavin); w.Next();) {
        const Value key =
            Call(instance_create_layer, Self(x), Self(y), "ObjsHigher_Upper", Call(ObjIndexFromItemClass, given));
        Call(HoldUpItem, key, Value(), Value(), Value());
      }
      Call(Inventory_DeleteItemClass, kMedallionClass);
      // The fade-out begins at the next step, and DialogueIgnore is set as it was before he first
      // spoke.
      Self(Sleep) = true;
      Self(DialogueIgnore) = true;
    } else if (response == 3 || response == 4) {
      Self(ResponseIndex) = 0;
    }
  }
}

BW_OBJECT_EVENT(oVillager_King, Draw, 0) {
  if (!Self(Reveal).Truthy() && !Self(Revealed).Truthy()) return;
  Call(PixelRender, true, true, false, noone, 0, false, Array({}), Value(), Self(Alpha));
  // Only the picture hovers. His y stays fixed, so the bounding box used to find the sign does not
  // move with it.
  Call(draw_sprite, Self(sprite_index), Self(image_index), Self(x), Self(y) + Self(HoverY));
  Call(shader_reset);
}

BW_OBJECT_EVENT(oVillager_King, Destroy, 0) {
  Call(event_inherited);
  // The light is a separate entry held by room and index, so it has to be removed along with him.
  Call(Lighting_DestroyLight, Self(RoomIndex), Self(LightIndex));
}

}  // namespace bw::game::king
