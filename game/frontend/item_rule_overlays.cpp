// Three development overlays over the item rules, each a dark panel in the view's top-left corner
// with a line of small capitals per entry: the non-duplicatable items that exist, a sampler that
// draws one random item class per step from a source (moving the treasure limits as the game's own
// treasure draws do) and shows the count and share of each class, and the treasure limit of every
// class that has one. The sampler and the limit list stay hidden until something outside the
// game's scripts shows them.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::item_rule_overlays {

BW_VAR(Counts);
BW_VAR(Percents);
BW_VAR(From);
BW_VAR(Reset);
BW_VAR(Total);
BW_VAR(UpdateDelay);
BW_VAR(DrawX);
BW_VAR(DrawY);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(Font_Small);
BW_VAR(NonDuplicatableItemsThatExist);
BW_VAR(ItemData);
BW_VAR(LimitCount);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(array_create);
BW_FUNCTION(round);
BW_FUNCTION(string);
BW_FUNCTION(string_upper);
BW_FUNCTION(string_delete);
BW_FUNCTION(object_get_name);
BW_FUNCTION(ds_grid_height);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_text);
BW_FUNCTION(Probs_RandomItemClass);
BW_FUNCTION(TreasureLimiter_Update);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(Item_Name);

constexpr int32_t kPanelColour = 0x404040;
constexpr int32_t kClasses = 51;
constexpr int kRow = 6;

// A class's label: its item object's name in capitals without the leading "oItem_".
Value ClassLabel(RoutineFrame& f, int32_t cls) {
  const Value name = f.Call(object_get_name, f.Call(ObjIndexFromItemClass, cls));
  return f.Call(string_delete, f.Call(string_upper, name), 1, 6);
}

void Panel(RoutineFrame& f, double alpha, int32_t w, int32_t h) {
  const Value camera = asset::oCamera;
  const Value x = RoutineFrame::Member(camera, X).Get();
  const Value y = RoutineFrame::Member(camera, Y).Get();
  f.Call(draw_set_colour, kPanelColour);
  f.Call(draw_set_alpha, alpha);
  f.Call(draw_rectangle, x, y, x + Value(w), y + Value(h), false);
  f.Call(draw_set_alpha, 1);
  f.Call(draw_set_colour, c_white);
  f.Call(draw_set_font, RoutineFrame::Global(Font_Small).Get());
}

void KeepInView(RoutineFrame& f) {
  const Value camera = asset::oCamera;
  f.Self(DrawX) = RoutineFrame::Member(camera, X).Get() + Value(4);
  f.Self(DrawY) = RoutineFrame::Member(camera, Y).Get() + Value(4);
}

BW_OBJECT_EVENT(oNonDuplicatableList, Draw, 0) {
  const Value camera = asset::oCamera;
  Panel(*this, 0.5, 70, 200);
  const Value x = Member(camera, X).Get() + Value(4);
  Value y = Member(camera, Y).Get() + Value(4);
  Call(draw_text, x, y, "ITEMS:");
  y += kRow;
  const Value grid = Global(NonDuplicatableItemsThatExist).Get();
  for (int32_t i = 0, n = Call(ds_grid_height, grid).Int(); i < n; ++i) {
    const Value name = Call(Item_Name, Call(ds_grid_get, grid, 0, i), Call(ds_grid_get, grid, 1, i), Value());
    Call(draw_text, x, y, Call(string_upper, name));
    y += kRow;
  }
}

BW_OBJECT_EVENT(oProbStats, Create, 0) {
  Self(Counts) = Call(array_create, kClasses, 0);
  Self(Percents) = Call(array_create, kClasses, 0);
  Self(From) = int64_t{0};
  Self(Reset) = false;
  Self(Total) = 0;
  Self(UpdateDelay) = 30;
  Self(visible) = false;
  Self(alarm)[0] = Self(UpdateDelay).Get();
}

BW_OBJECT_EVENT(oProbStats, Step, 0) {
  if (!Self(visible).Truthy()) return;
  if (Self(Reset).Truthy()) {
    Self(Counts) = Call(array_create, kClasses, 0);
    Self(Total) = 0;
    Self(Reset) = false;
  }
  const Value cls = Call(Probs_RandomItemClass, Self(From).Get());
  // A source that allows no class at the moment gives -1: that draw is not counted.
  if (cls != -1) {
    Call(TreasureLimiter_Update, cls);
    Self(Counts)[cls.Int()] = Self(Counts)[cls.Int()].Get() + Value(1);
    Self(Total) += 1;
  }
  KeepInView(*this);
}

// Shares in hundredths of a percent; a class not drawn since a reset keeps its old share.
BW_OBJECT_EVENT(oProbStats, Alarm, 0) {
  for (int32_t i = 0; i < kClasses; ++i) {
    const Value count = Self(Counts)[i].Get();
    if (count > 0) Self(Percents)[i] = Call(round, count / Self(Total).Get() * Value(10000));
  }
  Self(alarm)[0] = Self(UpdateDelay).Get();
}

BW_OBJECT_EVENT(oProbStats, Draw, 0) {
  if (!Self(visible).Truthy()) return;
  Panel(*this, 0.7, 100, 240);
  Value y = Self(DrawY).Get();
  const Value x = Self(DrawX).Get();
  for (int32_t i = 0; i < kClasses; ++i) {
    const Value count = Self(Counts)[i].Get();
    if (!(count > 0)) continue;
    Call(draw_set_halign, 0);
    Call(draw_text, x, y, ClassLabel(*this, i) + Value(": ") + Call(string, count));
    Call(draw_set_halign, 2);
    Call(draw_text, x + Value(90), y, Call(string, Self(Percents)[i].Get()));
    y += kRow;
  }
  Call(draw_set_halign, 1);
  if (Self(Total).Get() > 0) {
    y += 12;
    Call(draw_text, x + Value(46), y + Value(6), Value("TOTAL: ") + Call(string, Self(Total).Get()));
  }
  Call(draw_set_halign, 0);
}

BW_OBJECT_EVENT(oTreasureLimiter, Create, 0) { Self(visible) = false; }

BW_OBJECT_EVENT(oTreasureLimiter, Step, 0) {
  if (Self(visible).Truthy()) KeepInView(*this);
}

// The classes that never carry a treasure limit are left out.
bool HasNoLimit(int32_t cls) {
  for (int32_t c : {3, 8, 11, 12, 17, 20, 21, 22, 25, 26, 29, 30, 31, 32, 37, 42, 43, 45, 47})
    if (c == cls) return true;
  return false;
}

BW_OBJECT_EVENT(oTreasureLimiter, Draw, 0) {
  if (!Self(visible).Truthy()) return;
  Panel(*this, 0.7, 80, 240);
  Call(draw_set_halign, 0);
  Value y = Self(DrawY).Get();
  for (int32_t i = 0; i < kClasses; ++i) {
    if (HasNoLimit(i)) continue;
    const Value limit = Member(Global(ItemData)[i].Get(), LimitCount).Get();
    Call(draw_text, Self(DrawX).Get(), y, ClassLabel(*this, i) + Value(": ") + Call(string, limit));
    y += kRow;
  }
}

}  // namespace bw::game::item_rule_overlays
