// `oNPC_OldLady`, Radur of the rebel village, where the letter from the jail ends: woken by the
// hero, she tells her story; with the letter she takes it, pays a reward, has it read to her, says
// farewell and turns grey for good; without it she falls asleep again. Her three dialogue script
// grids go with her when she is removed.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::old_lady {

using asset::oDialogueBox;
using asset::oTavin;

// Runs one character as a state machine spread over her alarms and Step. Something outside these
// events sets Wake_Init; Step and alarm 0 then play the waking frames, and later alarms move her
// on to the reading and the farewell. Each talk uses the same handshake: an event sets State and
// DB_Init, Step opens the box with the script grid for that State, and DB_Started marks it open
// until the instance in the global DB_Inst is gone. The exit code of the first talk decides
// between the letter's course and sleep.
BW_VAR(State);
BW_VAR(Wake_Init);
BW_VAR(Wake_HeadFrame);
BW_VAR(Wake_HeadFrames);
BW_VAR(AniDelay);
BW_VAR(DeliveredLetter);
BW_VAR(TurningGrey);
BW_VAR(TurningGreyAlpha);
BW_VAR(FloorLevel);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(Dialogue_Intro);
BW_VAR(Dialogue_Letter);
BW_VAR(Dialogue_NoLetter);
BW_VAR(Dialogue_ReadLetter);
BW_VAR(Dialogue_ThankYou);
BW_VAR(Dialogue_Farewell);
BW_VAR(ScriptFunction_OldLady_Letter);
BW_VAR(ScriptFunction_OldLady_DialogueAwake);
BW_VAR(ScriptFunction_OldLady_DialogueFarewell);
BW_VAR(DB_Script_Awake);
BW_VAR(DB_Script_Letter);
BW_VAR(DB_Script_Farewell);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(Script);
BW_VAR(Paused);
BW_VAR_AS(InventoryGlobal, "Inventory");
BW_VAR(ItemData);
BW_VAR(Owns);
BW_VAR(Facing);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(method);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(ds_exists);
BW_FUNCTION(array_length);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(Inventory_DeleteItemClass);
BW_FUNCTION(ItemSpawn);
BW_FUNCTION(HoldUpItem);
BW_FUNCTION(UpdateState);
BW_FUNCTION(UpdateSprites);
BW_FUNCTION(Music_Fade);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);
BW_FUNCTION(OldLady_ScriptFunction_Letter);
BW_FUNCTION(OldLady_ScriptFunction_DialogueAwake);
BW_FUNCTION(OldLady_ScriptFunction_DialogueFarewell);

namespace {
constexpr int32_t kLetterClass = 25;
constexpr int32_t kRewardClass = 40;
constexpr int32_t kRewardSource = 3;
constexpr int32_t kGrave = 448;
constexpr int32_t kDsGrid = 5;  // ds_exists type of a grid
constexpr int64_t kText = 0, kBranch = 5, kEnd = 7;
constexpr int kAsleep = 0, kWaking = 1, kAwake = 2, kReading = 3, kFarewell = 5;

// Writes one script row: column 0 the code, 1 its argument, 2 and 3 the rows to go to. A negative
// next or other is not written, so that cell keeps the grid's initial 0.
void SetRow(RoutineFrame& f, const Value& g, int row, int64_t code, const Value& argument, double next = -1,
            double other = -1) {
  f.Call(ds_grid_set, g, 0, row, Value(code));
  f.Call(ds_grid_set, g, 1, row, argument);
  if (next >= 0) f.Call(ds_grid_set, g, 2, row, next);
  if (other >= 0) f.Call(ds_grid_set, g, 3, row, other);
}

// Talk, then end with 1 when the letter is (or was) there, else 0.
Value TalkThenAskLetter(RoutineFrame& f, const Value& text) {
  // Row 0 leads to the branch in row 1, which goes to row 3 (end with 1) when the letter method
  // answers true and to row 2 (end with 0) otherwise. The method must already be in Self, because
  // its value is copied into the grid here.
  const Value g = f.Call(ds_grid_create, 5, 4);
  SetRow(f, g, 0, kText, text, 1);
  SetRow(f, g, 1, kBranch, f.Self(ScriptFunction_OldLady_Letter), 3, 2);
  SetRow(f, g, 2, kEnd, Value(0.0));
  SetRow(f, g, 3, kEnd, Value(1.0));
  return g;
}

// Inside the With loop Self is the hero, so Facing and both update calls act on him and not on
// her. Facing is set before UpdateSprites so that the sprites are chosen for the new direction.
void HoldHeroFacingHer(RoutineFrame& f) {
  f.Global(Paused) = true;
  for (With w(f, oTavin); w.Next();) {
    f.Call(UpdateState, 0);
    f.Self(Facing) = 3;
    f.Call(UpdateSprites);
  }
}
}  // namespace

// DeliveredLetter keeps the answer true after the letter has been deleted from the inventory;
// without it the farewell would lose its thanks and end with 0.
BW_SCRIPT(OldLady_ScriptFunction_Letter) {
  const Value letter = Member(Member(Global(InventoryGlobal), ItemData)[kLetterClass], Owns)[0];
  Return(letter.Truthy() || Self(DeliveredLetter).Truthy());
}

// The grid holds this method rather than a finished text, so the choice between the two endings is
// not fixed when she is created.
BW_SCRIPT(OldLady_ScriptFunction_DialogueAwake) {
  const bool letter = CallMethod(Self(ScriptFunction_OldLady_Letter)).Truthy();
  Return(Self(Dialogue_Intro) + (letter ? Self(Dialogue_Letter) : Self(Dialogue_NoLetter)));
}

BW_SCRIPT(OldLady_ScriptFunction_DialogueFarewell) {
  const bool letter = CallMethod(Self(ScriptFunction_OldLady_Letter)).Truthy();
  Return(letter ? Self(Dialogue_ThankYou) + Self(Dialogue_Farewell) : Self(Dialogue_Farewell).Get());
}

BW_OBJECT_EVENT(oNPC_OldLady, Create, 0) {
  Self(State) = int64_t(kAsleep);
  Self(Wake_Init) = false;
  Self(Wake_HeadFrame) = 0;
  // Alarm 0 advances the index before reading, so entry 0 is never shown by it: the frames seen
  // are entries 1 to 8, that is 0, 1, 0, 1, 1, 1, 2, 2.
  Self(Wake_HeadFrames) = Array({1, 0, 1, 0, 1, 1, 1, 2, 2});
  Self(AniDelay) = 16;
  Self(DeliveredLetter) = false;
  Self(TurningGrey) = false;
  Self(TurningGreyAlpha) = 0;
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x), Self(y));
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  // The trailing space matters: the second half is appended with no separator.
  Self(Dialogue_Intro) =
      "Cough, cough...I don't feel very good. I only wish I knew how my friend Deza was doing. I haven't seen "
      "him in 8 years. He was captured during the rebellion. They would have sent him to jail. ";
  Self(Dialogue_Letter) =
      "Oh! You have a letter from Deza?! Thank you very much! Here, take this reward for your troubles, it is "
      "all that I own.";
  Self(Dialogue_NoLetter) = "If you see him, please tell him that Radur misses him.";
  Self(Dialogue_ReadLetter) =
      "Cough...Cough...Now please\\read me his letter...\\\\'My dearest Radur,\\I lay here in my cold cell, "
      "thinking\\about you.\\Jail is lonely at night and my\\heart aches living without you.\\Sleeping alone "
      "between these cold\\walls, I cry. I have thought about\\us under warm blankets, caressing\\you, as "
      "moonbeams guide us\\through our dreams.\\I sense you're not feeling well, my\\heart aches thinking of "
      "you in\\pain. I wish I could take it away\\from you, carry your burden.\\\\I will always be with you, "
      "in our\\dreams riding the clouds, holding\\hands, laughing and smiling, as we\\once did.\\Though "
      "distance may keep us apart\\for the moment, you are embedded\\deep within my heart.\\Love "
      "always,\\Deza.'";
  Self(Dialogue_ThankYou) = "Thank you, that is what I needed\\to hear.\\\\";
  Self(Dialogue_Farewell) = "Farewell...\\\\\\my...\\\\\\friend...";
  // Binding to her id makes the scripts read her variables whoever calls them. All three methods
  // must exist before the grids below, which store them.
  Self(ScriptFunction_OldLady_Letter) = Call(method, Self(id), FunctionValue(OldLady_ScriptFunction_Letter));
  Self(ScriptFunction_OldLady_DialogueAwake) =
      Call(method, Self(id), FunctionValue(OldLady_ScriptFunction_DialogueAwake));
  Self(ScriptFunction_OldLady_DialogueFarewell) =
      Call(method, Self(id), FunctionValue(OldLady_ScriptFunction_DialogueFarewell));
  Self(DB_Script_Awake) = TalkThenAskLetter(*this, Self(ScriptFunction_OldLady_DialogueAwake));
  const Value letter = Call(ds_grid_create, 5, 2);
  SetRow(*this, letter, 0, kText, Self(Dialogue_ReadLetter), 1);
  SetRow(*this, letter, 1, kEnd, Value(0.0));
  Self(DB_Script_Letter) = letter;
  Self(DB_Script_Farewell) = TalkThenAskLetter(*this, Self(ScriptFunction_OldLady_DialogueFarewell));
}

BW_OBJECT_EVENT(oNPC_OldLady, Step, 0) {
  // Wake_Init stays set while she is awake, and leaving kAsleep is what stops this from running
  // again. With AniDelay 16 and eight alarms, the first talk is due about 128 steps later.
  if (Self(State) == kAsleep && Self(Wake_Init).Truthy()) {
    Self(alarm)[0] = Self(AniDelay);
    Self(State) = kWaking;
  }
  if (Self(TurningGrey).Truthy() && !Global(Paused).Truthy()) {
    // From 0 to 1 takes 455 unpaused steps: 454 give 0.9988, and the next passes 1 and is clamped.
    Self(TurningGreyAlpha) += 0.0022;
    if (Self(TurningGreyAlpha).Get() > 1) Self(TurningGreyAlpha) = 1;
  }
  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", oDialogueBox);
    const Value state = Self(State);
    // In these events DB_Init is set only together with one of these three states; any other state
    // would hand the box an empty Value.
    const Value script = state == kAwake     ? Self(DB_Script_Awake).Get()
                         : state == kReading ? Self(DB_Script_Letter).Get()
                         : state == kFarewell ? Self(DB_Script_Farewell).Get()
                                              : Value();
    Member(Global(DB_Inst), Script) = script;
    Self(DB_Init) = false;
    Self(DB_Started) = true;
  }
  // A box opened just above still exists here, so this runs only in a later step, once the box has
  // closed.
  if (Self(DB_Started).Truthy() && !Call(instance_exists, Global(DB_Inst)).Truthy()) {
    const Value state = Self(State);
    if (state == kAwake) {
      Self(image_index) = 1;
      if (Global(DB_ExitCode) == 1) {
        // Set before the deletion, since from now on this flag alone must answer for the letter.
        Self(DeliveredLetter) = true;
        // The letter leaves the bag before the reward arrives at the hero.
        Call(Inventory_DeleteItemClass, kLetterClass);
        const Value reward = Call(ItemSpawn, kRewardClass, Member(oTavin, x), Member(oTavin, y), kRewardSource, 0, 1);
        Call(HoldUpItem, reward, kRewardSource);
        // State stays kAwake for these 90 steps, until alarm 1 starts the reading; alarm 2 returns
        // her to frame 0 separately, at 200.
        Self(alarm)[1] = 90;
        Self(alarm)[2] = 200;
      } else {
        Self(alarm)[2] = 30;
        // Both resets are needed: a Wake_Init left true would wake her again on the next Step, and
        // a head frame left at 8 would make alarm 0 read entry 9, past the end of the array.
        Self(Wake_Init) = false;
        Self(Wake_HeadFrame) = 0;
        Self(State) = kAsleep;
      }
    } else if (state == kReading) {
      Self(alarm)[3] = 60;
      HoldHeroFacingHer(*this);
    }
    // Cleared for every state, so that one closing is handled once. After the farewell nothing
    // else happens here, and she stays in kFarewell.
    Self(DB_Started) = false;
  }
}

// The waking animation: one frame every AniDelay steps, then her first talk.
BW_OBJECT_EVENT(oNPC_OldLady, Alarm, 0) {
  Self(Wake_HeadFrame) += 1;
  Self(image_index) = Self(Wake_HeadFrames)[Self(Wake_HeadFrame).Int()];
  // The array has nine entries, so the alarm is set again while the index is below 8; at 8 the
  // last frame is showing and the talk begins.
  if (Self(Wake_HeadFrame).Get() < Call(array_length, Self(Wake_HeadFrames)) - Value(1)) {
    Self(alarm)[0] = Self(AniDelay);
  } else {
    Self(State) = kAwake;
    Self(DB_Init) = true;
  }
}

BW_OBJECT_EVENT(oNPC_OldLady, Alarm, 1) {
  Self(State) = kReading;
  Self(DB_Init) = true;
  Call(Music_Fade, 0, 90, 11);
}

BW_OBJECT_EVENT(oNPC_OldLady, Alarm, 2) { Self(image_index) = 0; }

// Starts the greying and the farewell together, so the fade runs on through Step whenever the game
// is not paused.
BW_OBJECT_EVENT(oNPC_OldLady, Alarm, 3) {
  Self(image_index) = 0;
  Self(TurningGrey) = true;
  Self(State) = kFarewell;
  Self(DB_Init) = true;
}

// Between the reading and the farewell the hero stays idle and facing her.
BW_OBJECT_EVENT(oNPC_OldLady, Step, 2) {
  // DB_Started is false in kReading only after the letter's box has closed, until alarm 3 changes
  // the state. The hero is put back only if he has left state 0 while unpaused, which avoids
  // repeating the calls every step.
  if (!Self(DB_Started).Truthy() && Self(State) == kReading && Member(oTavin, State) != 0 &&
      !Global(Paused).Truthy())
    HoldHeroFacingHer(*this);
}

BW_OBJECT_EVENT(oNPC_OldLady, Draw, 0) {
  Call(PixelRender, true, true, false, noone, 0, false, Array({}), Value(), Value());
  // Drawn before draw_self so that it lies beneath her.
  if (Self(State) == kFarewell && Self(DeliveredLetter).Truthy())
    Call(draw_sprite, kGrave, 0, Self(x) + Value(8), Self(y) + Value(26));
  Call(draw_self);
  Call(shader_reset);
  if (Self(TurningGrey).Truthy()) {
    // Frame 3 is laid over her normal drawing with the growing alpha, so she changes gradually
    // instead of switching sprites.
    Call(PixelRender, true, true, false, noone, 0, false, Array({}), Value(), Self(TurningGreyAlpha));
    Call(draw_sprite, Self(sprite_index), 3, Self(x), Self(y));
    Call(shader_reset);
  }
}

// Her scripts go with her.
BW_OBJECT_EVENT(oNPC_OldLady, CleanUp, 0) {
  for (VariableName* script : {&DB_Script_Awake, &DB_Script_Letter, &DB_Script_Farewell}) {
    // Grids are not freed with the instance that holds their ids, so each is destroyed here, after
    // a check that it still exists.
    const Value g = Self(*script);
    if (Call(ds_exists, g, kDsGrid).Truthy()) Call(ds_grid_destroy, g);
  }
}

}  // namespace bw::game::old_lady
