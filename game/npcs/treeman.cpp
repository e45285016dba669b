// `oVillager_Treeman`, a villager who stands as a tree until the hero sprinkles Magic Powder on
// him: he flashes through five colours to a beam sound, plays his change once and starts talking
// on his own; then he takes the Magic Powder for the Bombos Medallion.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::treeman {

using asset::oTavin;

// The change runs in stages: TransformInit requests it, alarm 2 starts TransformFlash, alarm 3
// ends that, alarm 4 starts Transform, and Step sets Transformed once the last frame is reached.
// The waits are 40, 60 and 40 steps, then 45 more before he talks.
BW_VAR(TransformInit);
BW_VAR(Transform);
BW_VAR(Transformed);
BW_VAR(TransformFlash);
BW_VAR(TransformFlash_Colors);
BW_VAR(TransformFlash_Color);
BW_VAR(BeamSoundDelay);
BW_VAR(PlaySound);
BW_VAR(ItemHolding);
BW_VAR(State);
BW_VAR(DB_Init);
BW_VAR(DB_Init_GrandChild);
BW_VAR(DB_Started_GrandChild);
BW_VAR(ResponseIndex);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(Paused);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_number);

BW_FUNCTION(event_inherited);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(Inventory_ItemExists);
BW_FUNCTION(Inventory_DeleteItemClass);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(HoldUpItem);
BW_FUNCTION(NPC_SetResponse);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr int32_t kPowderClass = 37;      // Magic Powder
constexpr int64_t kMedallionClass = 29;   // Bombos Medallion
constexpr int32_t kBeamSound = 166, kChangeSound = 172;
}  // namespace

BW_OBJECT_EVENT(oVillager_Treeman, Create, 0) {
  Call(event_inherited);
  Self(TransformInit) = false;
  Self(Transform) = false;
  Self(Transformed) = false;
  Self(TransformFlash) = false;
  // One row for each value of TransformFlash_Color; the modulo 5 in Step must match the number of
  // rows.
  Self(TransformFlash_Colors) = Array({Array({1, 0, 0}), Array({0, 1, 0}), Array({0, 0, 1}), Array({-1, -1, -1}),
                                       Array({-3, -3, -3})});
  Self(TransformFlash_Color) = 0;
  Self(BeamSoundDelay) = 14;
  Self(PlaySound) = true;
  Self(ItemHolding) = kMedallionClass;
  Call(ObjSetImageSpeed, 0);
}

BW_OBJECT_EVENT(oVillager_Treeman, Step, 0) {
  Call(event_inherited);
  // The request stays set while the hero is busy, and is cleared once taken so that the alarm
  // isn't restarted every step.
  if (Self(TransformInit).Truthy() && Member(oTavin, State) == 0) {
    Self(alarm)[2] = 40;
    Self(TransformInit) = false;
  }
  // Advanced before drawing, so a first flash from index 0 shows row 1; row 4 wraps to 0.
  if (Self(TransformFlash).Truthy()) Self(TransformFlash_Color) = (Self(TransformFlash_Color) + Value(1)) % Value(5);
  if (Self(Transform).Truthy() && Self(image_index).Get() >= Self(image_number) - Value(1)) {
    Call(ObjSetImageSpeed, 0);
    Self(Transform) = false;
    Self(Transformed) = true;
    Self(alarm)[5] = 45;
  }
  // Only -1 becomes 0, so later replies survive a new talk. The next two checks swap question 1
  // and plea 5 by whether he can be paid at this moment.
  if (Self(DB_Init_GrandChild).Truthy()) {
    if (Self(ResponseIndex) == -1 && Self(Transformed).Truthy()) Self(ResponseIndex) = 0;
    if (Self(ResponseIndex) == 1 && !Call(Inventory_ItemExists, kPowderClass, Value()).Truthy()) Self(ResponseIndex) = 5;
    if (Self(ResponseIndex) == 5 && Call(Inventory_ItemExists, kPowderClass, Value()).Truthy()) Self(ResponseIndex) = 1;
    Self(DB_Init_GrandChild) = false;
    Self(DB_Started_GrandChild) = true;
  } else if (Self(DB_Started_GrandChild).Truthy() && !Call(instance_exists, Global(DB_Inst)).Truthy()) {
    // Cleared first, so each closed talk is acted on once.
    Self(DB_Started_GrandChild) = false;
    const Value response = Self(ResponseIndex);
    if (response == 0) {
      Call(NPC_SetResponse, 1);
    } else if (response == 1) {
      // Exit code 1 is a Yes and leads to the trade reply; any other code leads to 3, which puts
      // the question back.
      Call(NPC_SetResponse, Global(DB_ExitCode) == 1 ? 2 : 3);
    } else if (response == 2) {
      Global(Paused) = true;
      // Read before the loop, because inside it Self is the hero, whose position the medallion
      // also takes.
      const Value given = Self(ItemHolding);
      for (With w(*this, oTavin); w.Next();) {
        const Value medallion =
            Call(instance_create_layer, Self(x), Self(y), "ObjsHigher_Upper", Call(ObjIndexFromItemClass, given));
        Call(HoldUpItem, medallion, Value(), Value(), Value());
      }
      // The powder goes only here, after the reply to a Yes has closed, so a refusal costs
      // nothing.
      Call(Inventory_DeleteItemClass, kPowderClass);
      Self(ItemHolding) = -1;
      // No branch above handles 4, so the trade can't run twice.
      Self(ResponseIndex) = 4;
    } else if (response == 3) {
      Self(ResponseIndex) = 1;
    }
  }
}

// The flash starts 40 steps after the hero stood idle.
BW_OBJECT_EVENT(oVillager_Treeman, Alarm, 2) {
  Self(TransformFlash) = true;
  Self(alarm)[3] = 60;
  // The first beam comes almost at once, then every 14 steps: at 1, 15, 29, 43 and 57 of the
  // flash's 60.
  Self(alarm)[6] = 1;
}

BW_OBJECT_EVENT(oVillager_Treeman, Alarm, 3) {
  Self(TransformFlash) = false;
  // The alarm 6 still pending then returns without sound and without setting itself again.
  Self(PlaySound) = false;
  Self(alarm)[4] = 40;
}

// The change runs from frame 1 to his sprite's last frame.
BW_OBJECT_EVENT(oVillager_Treeman, Alarm, 4) {
  Call(ObjSetImageSpeed, 1);
  Self(image_index) = 1;
  // Lets Step start watching for the last frame.
  Self(Transform) = true;
  Call(audio_play_sound, kChangeSound, 1, false);
}

BW_OBJECT_EVENT(oVillager_Treeman, Alarm, 5) { Self(DB_Init) = true; }

BW_OBJECT_EVENT(oVillager_Treeman, Alarm, 6) {
  if (!Self(PlaySound).Truthy()) return;
  Call(audio_play_sound, kBeamSound, 1, false);
  Self(alarm)[6] = Self(BeamSoundDelay);
}

BW_OBJECT_EVENT(oVillager_Treeman, Draw, 0) {
  if (Self(TransformFlash).Truthy()) {
    Call(PixelRender, true, true, false, 0, 0, true, Self(TransformFlash_Colors)[Self(TransformFlash_Color).Int()],
         Value(), Value());
  } else {
    Call(PixelRender, true, true, false, noone, 0, false, Array({}), Value(), Value());
  }
  Call(draw_self);
  // Keeps the shader from carrying over to whatever is drawn next.
  Call(shader_reset);
}

}  // namespace bw::game::treeman
