// `oTorch`: a standing torch, a solid 16-pixel block that burns or stands dark. A burning torch's
// grey light flickers; a dark one the hero lights catches fire over ten steps, its light swelling
// in colour and radius, and the last torch of a switch group to catch fire performs the room's
// switch action. A torch never goes out; its light goes with it.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::torch {

// Runs a torch's light, sprite and switch duty from two flags, Lit and Lighting. Create builds the
// wall and the light according to Lit and keeps the light's index, which the later events use
// together with RoomIndex. Step then makes a lit torch flicker, grows the light of a dark one
// while Lighting is set, or does nothing. These events do not set Lighting to true themselves, so
// it has to come from outside.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(RoomIndex);
BW_VAR(Lit);
BW_VAR(WallInst);
BW_VAR(FloorLevelStr);
BW_VAR(LightMaxRGB);
BW_VAR(LightMaxR);
BW_VAR(LightMaxG);
BW_VAR(LightMaxB);
BW_VAR(LightR);
BW_VAR(LightG);
BW_VAR(LightB);
BW_VAR(LightStrengthMax);
BW_VAR(LightStrength);
BW_VAR(LightIndex);
BW_VAR(LightFlickerDist);
BW_VAR(LightFlickerDir);
BW_VAR(LightFlickerLenMax);
BW_VAR(LightFlickerLenTarget);
BW_VAR(Lighting);
BW_VAR(IsSwitch);
BW_VAR(GroupIndex);
BW_VAR(LastImageSpeed);
BW_VAR(Action);
BW_VAR(HiddenObjInst);

BW_FUNCTION(event_inherited);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(random_range);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(Switch_Activate);

namespace {
constexpr int32_t kTorch = 302;
constexpr int32_t kLampFlame = 214;
constexpr int32_t kBurningSprite = 772, kDarkSprite = 773;
constexpr double kFlickerStep = 0.005;
constexpr double kColourStep = 0.075, kStrengthStep = 0.125, kFirstStrength = 0.6;

Value TorchSprite(bool lit) { return Value::Asset(ASSET_SPRITE, lit ? kBurningSprite : kDarkSprite); }
}  // namespace

BW_OBJECT_EVENT(oTorch, Create, 0) {
  Call(event_inherited);
  // The layer is given by name, such as Objs_Upper, and the size in 8-pixel cells. FloorLevelStr
  // is not set in this event, so it must be in place once the inherited Create returns.
  Call(WallObj_Create, Value("Objs_") + Self(FloorLevelStr).Get(), Self(x).Get(), Self(y).Get(), 2, 2);
  const bool lit = Self(Lit).Truthy();
  Self(LightMaxRGB) = 0.5;
  Self(LightMaxR) = Self(LightMaxRGB).Get();
  Self(LightMaxG) = Self(LightMaxRGB).Get();
  Self(LightMaxB) = Self(LightMaxRGB).Get();
  Self(LightR) = lit ? Self(LightMaxR).Get() : Value(0);
  Self(LightG) = lit ? Self(LightMaxG).Get() : Value(0);
  Self(LightB) = lit ? Self(LightMaxB).Get() : Value(0);
  Self(LightStrengthMax) = 1.8;
  // A strength of exactly 0 is also how Step recognises a torch whose lighting has not begun.
  Self(LightStrength) = lit ? Self(LightStrengthMax).Get() : Value(0);
  // Full colour always: a dark torch's light waits hidden with radius 0.
  Self(LightIndex) = Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get() + Value(8), Self(y).Get() + Value(8),
                          Self(LightStrength).Get(),
                          Array({Self(LightMaxR).Get(), Self(LightMaxG).Get(), Self(LightMaxB).Get()}), lit);
  Self(LightFlickerDist) = 0;
  Self(LightFlickerDir) = 1;
  Self(LightFlickerLenMax) = 0.15;
  Self(LightFlickerLenTarget) = Call(random_range, 0.01, Self(LightFlickerLenMax).Get());
  Self(Lighting) = false;
  // Create overwrites these two, so a torch that belongs to a switch group must be given them
  // after it is created.
  Self(IsSwitch) = false;
  Self(GroupIndex) = 0;
  Self(LastImageSpeed) = Self(image_speed).Get();
  Self(sprite_index) = TorchSprite(lit);
}

BW_OBJECT_EVENT(oTorch, Step, 0) {
  if (Self(Lit).Truthy()) {
    // The offset climbs to the target and falls back to 0; with a target of 0.1 that is about 20
    // steps each way.
    Self(LightFlickerDist) += Self(LightFlickerDir).Get() * Value(kFlickerStep);
    if (Self(LightFlickerDir).Get() == Value(1) &&
        Self(LightFlickerDist).Get() >= Self(LightFlickerLenTarget).Get()) {
      Self(LightFlickerDist) = Self(LightFlickerLenTarget).Get();
      Self(LightFlickerDir) = Value(0) - Self(LightFlickerDir).Get();
      // Drawn at the peak, so it applies to the next climb; the fall now starting goes down to 0
      // regardless.
      Self(LightFlickerLenTarget) = Call(random_range, 0.01, Self(LightFlickerLenMax).Get());
    } else if (Self(LightFlickerDir).Get() == Value(-1) && Self(LightFlickerDist).Get() <= Value(0)) {
      Self(LightFlickerDist) = 0;
      Self(LightFlickerDir) = Value(0) - Self(LightFlickerDir).Get();
    }
    // The offset is added for this call alone and LightStrength keeps its value, so the flicker
    // cannot build up. A torch created lit stays between 1.8 and 1.95.
    Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(),
         Self(LightStrength).Get() + Self(LightFlickerDist).Get());
    return;
  }
  if (!Self(Lighting).Truthy()) return;
  if (Self(LightStrength).Get() == Value(0)) {
    Call(instance_create_layer, Self(x).Get() + Value(8), Self(y).Get() + Value(6), "ObjsHigher_Upper", kLampFlame);
    // The light still has the full colour from Create; the colour and radius calls later in this
    // step replace it before anything is drawn.
    Call(Lighting_UpdateLight_Visible, Self(RoomIndex).Get(), Self(LightIndex).Get(), true);
    Self(LightStrength) = kFirstStrength;
    Self(sprite_index) = TorchSprite(true);
  }
  Self(LightR) += Value(kColourStep);
  Self(LightG) += Value(kColourStep);
  Self(LightB) += Value(kColourStep);
  // Testing red alone is enough because the three channels start, step and end alike. The seventh
  // step would give 0.525 and is held at 0.5.
  if (Self(LightR).Get() >= Self(LightMaxR).Get()) {
    Self(LightR) = Self(LightMaxR).Get();
    Self(LightG) = Self(LightMaxG).Get();
    Self(LightB) = Self(LightMaxB).Get();
  }
  Call(Lighting_UpdateLight_RGB, Self(RoomIndex).Get(), Self(LightIndex).Get(),
       Array({Self(LightR).Get(), Self(LightG).Get(), Self(LightB).Get()}));
  // Starting from 0.6, the tenth step gives 1.85, the first value to reach 1.8. It is not cut
  // back, so the torch goes on to flicker from 1.85.
  Self(LightStrength) += Value(kStrengthStep);
  if (Self(LightStrength).Get() >= Self(LightStrengthMax).Get()) {
    // Set before the group is scanned, or the scan would find this very torch unlit.
    Self(Lit) = true;
    Self(Lighting) = false;
    if (Self(IsSwitch).Truthy()) {
      bool allLit = true;
      // Read before the loop, as inside it Self means the torch being visited.
      const Value group = Self(GroupIndex).Get();
      for (With w(*this, Value(kTorch)); w.Next();) {
        if (Self(GroupIndex).Get() == group && !Self(Lit).Truthy()) {
          allLit = false;
          break;
        }
      }
      // If two torches finish in the same step, the first still finds the other unlit and the
      // second performs the action. Action and HiddenObjInst come from the torch that finishes
      // last, so the whole group must carry them.
      if (allLit) Call(Switch_Activate, Self(Action).Get(), Self(HiddenObjInst).Get());
    }
  }
  Call(Lighting_UpdateLight_Radius, Self(RoomIndex).Get(), Self(LightIndex).Get(), Self(LightStrength).Get());
}

BW_OBJECT_EVENT(oTorch, Draw, 0) {
  // A burning torch shows at full brightness; a dark one in the room's light.
  if (Self(Lit).Truthy()) {
    Call(draw_self);
    return;
  }
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_self);
  // Puts the default shader back, so later drawing does not inherit the one used for the dimmed
  // torch.
  Call(shader_reset);
}

// RoomIndex and LightIndex must still be the pair the light was created with.
BW_OBJECT_EVENT(oTorch, Destroy, 0) { Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get()); }

}  // namespace bw::game::torch
