// Signs: `SignCreate` puts a readable board at a position with its text, a hidden one without its
// wall; `oSign` keeps the text in a two-row dialogue script and opens the dialogue box with it
// when the hero reads it; `oStoreSign` is a shop's board, scenery only. `__Sign` also holds the
// headings the catacomb graves are given.

#include "game/core/routine.h"

namespace bw::game::sign {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DB_Inst);
BW_VAR(DB_Script);
BW_VAR(Dialogue);
BW_VAR(Active);
BW_VAR(Hidden);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(WallObj);
BW_VAR(Script);
BW_VAR(CenterText);
BW_VAR(CatacombGraveHeadings);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(PixelRender_Normal);
BW_FUNCTION(SignCreate);
BW_VAR_AS(SignCreate_global, "SignCreate");

namespace {
constexpr int32_t kSign = 281;
constexpr int32_t kDialogueBox = 64;
constexpr int32_t kShowText = 0, kEnd = 7;
}  // namespace

BW_GLOBAL_SCRIPT(__Sign) {
  // Epitaph verses ("\" breaks a line) and one-line remarks (a leading "^" leaves the title empty).
  Global(CatacombGraveHeadings) = Array({
      "Here lies one who went first. He did not wait for the others.",
      "Rest now.\\The lamp is out,\\the long road done.",
      "Gone below, and glad of the quiet.",
      "He dug too deep, and the deep dug back.",
      "As you are, I once was. As I am, you will be.",
      "^I'm watching you.",
      "^Mind the step.",
      "^Still here.",
  });
  Global(SignCreate_global) = FunctionValue(SignCreate);
}

// (x, y, dialogue[, hidden])
BW_SCRIPT(SignCreate) {
  const Value x = Arg(0), y = Arg(1), dialogue = Arg(2);
  const Value hidden = Arg(3).IsUndefined() ? Value(false) : Arg(3);
  const Value sign =
      Call(instance_create_layer, x, y, Value("Objs_") + Call(GetFloorLevelString, x, y), kSign);
  Member(sign, Dialogue) = dialogue;
  Call(ds_grid_set, Member(sign, DB_Script).Get(), 1, 0, Member(sign, Dialogue).Get());
  Member(sign, Hidden) = hidden;
  if (hidden.Truthy()) {
    Call(instance_destroy, Member(sign, WallObj).Get());
    Member(sign, WallObj) = -4;
  }
}

BW_OBJECT_EVENT(oSign, Create, 0) {
  Self(DB_Init) = false;
  Self(DB_Started) = false;
  Self(Dialogue) = "";
  Self(Active) = true;
  Self(Hidden) = false;
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(WallObj) = Call(WallObj_Create, Value("Objs_") + Self(FloorLevelStr).Get(), Self(x).Get() - Value(8),
                       Self(y).Get() - Value(16), 2, 2, Value(), Value(), Value());
  Self(DB_Script) = Call(ds_grid_create, 3, 2);
  const Value grid = Self(DB_Script).Get();
  Call(ds_grid_set, grid, 0, 0, kShowText);
  Call(ds_grid_set, grid, 1, 0, Self(Dialogue).Get());
  Call(ds_grid_set, grid, 2, 0, 1);
  Call(ds_grid_set, grid, 0, 1, kEnd);
  Call(ds_grid_set, grid, 1, 1, 0);
}

BW_OBJECT_EVENT(oSign, Step, 0) {
  if (Self(DB_Init).Truthy()) {
    if (Self(Dialogue).Get() != Value("")) {
      Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", kDialogueBox);
      const Value box = Global(DB_Inst).Get();
      Member(box, Script) = Self(DB_Script).Get();
      Member(box, CenterText) = true;
      Self(DB_Started) = true;
    }
    Self(DB_Init) = false;
  }
  if (Self(DB_Started).Truthy() && !Call(instance_exists, Global(DB_Inst).Get()).Truthy()) Self(DB_Started) = false;
}

BW_OBJECT_EVENT(oSign, Draw, 0) {
  if (Self(Hidden).Truthy()) return;
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_self);
  Call(shader_reset);
}

BW_OBJECT_EVENT(oSign, CleanUp, 0) {
  Call(ds_grid_destroy, Self(DB_Script).Get());
  if (Call(instance_exists, Self(WallObj).Get()).Truthy()) Call(instance_destroy, Self(WallObj).Get());
}

BW_OBJECT_EVENT(oStoreSign, Create, 0) { Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get()); }

BW_OBJECT_EVENT(oStoreSign, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::sign
