// The box that floats over the hero while he stands on an item the inventory cannot take:
// "INVENTORY FULL", or "MAXED OUT" for arrows and bombs at their limit, and a third line when the
// action button can consume or lift the item instead. The hero's item check owns the prompt's life
// and its action button carries out the choice; the prompt places itself, works out the choice
// and draws.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::inventory_full_prompt {

BW_VAR(ItemInst);
BW_VAR(W);
BW_VAR(H_Min);
BW_VAR(H);
BW_VAR(Y_Offset);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(MaxedOut);
BW_VAR(CanConsume);
BW_VAR(CanPickup);
BW_VAR(ItemHolding);
BW_VAR(StarActive);
BW_VAR(State);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Font_Small);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(floor);
BW_FUNCTION(instance_exists);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_text);
BW_FUNCTION(Item_CanConsume);

using asset::oTavin;
constexpr int32_t kBoxSprite = 868;
constexpr int kStateOpeningChest = 8;

BW_OBJECT_EVENT(oInventoryFull, Create, 0) {
  Self(ItemInst) = noone;
  Self(W) = 46;
  Self(H_Min) = 20;
  Self(H) = Self(H_Min).Get();
  Self(Y_Offset) = 42;
  Self(X) = Member(Value(oTavin), x).Get() - Call(floor, Self(W).Get() / Value(2));
  Self(Y) = Member(Value(oTavin), y).Get() - Self(Y_Offset).Get();
  Self(MaxedOut) = false;
  Self(CanConsume) = false;
  Self(CanPickup) = false;
}

BW_OBJECT_EVENT(oInventoryFull, Step, 2) {
  const Value hero = Value(oTavin);
  Self(X) = Member(hero, x).Get() - Call(floor, Self(W).Get() / Value(2));
  Self(Y) = Member(hero, y).Get() - Self(Y_Offset).Get();
  Self(H) = Self(H_Min).Get();
  Self(CanConsume) = false;
  Self(CanPickup) = false;
  const Value item = Self(ItemInst);
  if (!Call(instance_exists, item).Truthy()) return;
  if (Member(hero, ItemHolding).Get() == noone && !Member(hero, StarActive).Truthy()) {
    Self(CanPickup) = Member(item, CanPickup).Get();
    Self(CanConsume) = Call(Item_CanConsume, Member(item, Class).Get(), Member(item, Index).Get());
  }
  if (Self(CanConsume).Truthy() || Self(CanPickup).Truthy()) {
    Self(H) = Self(H_Min).Get() + Value(9);
    Self(Y) -= Value(8);  // the box grows upward for the third line
  }
}

BW_OBJECT_EVENT(oInventoryFull, Draw, 0) {
  const Value hero = Value(oTavin);
  if (Member(hero, State).Get() == kStateOpeningChest) return;
  Call(draw_sprite_stretched, kBoxSprite, 0, Self(X).Get(), Self(Y).Get(), Self(W).Get(), Self(H).Get());
  Call(draw_set_font, Global(Font_Small).Get());
  Call(draw_set_halign, 1);
  Call(draw_set_colour, c_white);
  const Value hx = Member(hero, x), top = Self(Y);
  const bool maxed = Self(MaxedOut).Truthy();
  Call(draw_text, hx, top + Value(4), maxed ? "MAXED" : "INVENTORY");
  Call(draw_text, hx, top + Value(11), maxed ? "OUT" : "FULL");
  if (Self(CanConsume).Truthy()) Call(draw_text, hx + Value(1), top + Value(20), "CONSUME?");
  else if (Self(CanPickup).Truthy()) Call(draw_text, hx + Value(1), top + Value(20), "PICKUP?");
  Call(draw_set_halign, 0);
}

}  // namespace bw::game::inventory_full_prompt
