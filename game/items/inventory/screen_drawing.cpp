// Drawing the open inventory: a darkened backdrop, the bags in their draw order (the central bag
// last, over the bags tucked behind it) with their slot frames, items and amounts, the cursor, the
// action-menu line, and the curse box while the hero is cursed. Everything fades with the central
// bag while the screen opens or closes; bags 0 to 4 draw their slots shifted with their bag.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::screen_drawing {

// Paints the screen from back to front, reading state kept in the global Inventory and on the
// screen instance. The Draw event dims the view, has Inventory_DrawBags paint the panels, which
// calls Inventory_DrawItem slot by slot, and then lays the menu and the curse text over them. Bag
// and slot places are stored relative to the camera, so its corner is added to them. Alpha and
// alignment are shared by these calls, so a routine that changes them puts them back before it
// returns.
BW_VAR(Inventory);
BW_VAR(InventoryDrawBagOrder);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(SlotCount);
BW_VAR(Columns);
BW_VAR(Status);
BW_VAR(Position);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X1);
BW_VAR(Y1);
BW_VAR(W);
BW_VAR(H);
BW_VAR(Enabled);
BW_VAR(Locked);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Index);
BW_VAR(Type);
BW_VAR(ItemData);
BW_VAR(SlotSelected);
BW_VAR(CurseBox_X);
BW_VAR(CurseBox_Y);
BW_VAR(BagCount);
BW_VAR(Offset);
BW_VAR(MenuX);
BW_VAR(MenuY);
BW_VAR(MenuStr);
BW_VAR(MenuEnable);
BW_VAR(MenuItems);
BW_VAR(MenuItemGrid);
BW_VAR(MenuItemPos);
BW_VAR(MenuItemW);
BW_VAR(MenuSelectionIndex);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(Font_Small);
BW_VAR(Font_ItemValues);
BW_VAR(Cursed);
BW_VAR(CurseEffectStr);
BW_VAR(CurseTaskStr);
BW_VAR(CurseTaskCount);
BW_VAR(Level);
BW_VAR(SwitchBlock_ActiveColor);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_text);
BW_FUNCTION(shader_reset);
BW_FUNCTION(instance_exists);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(max);
BW_FUNCTION(string);
BW_FUNCTION(string_upper);
BW_FUNCTION(string_replace);
BW_FUNCTION(object_get_sprite);
BW_FUNCTION(PixelRender);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(ItemClassToInventoryBag);
BW_FUNCTION(Inventory_GetPosOffset);
BW_FUNCTION(Inventory_DrawBags);
BW_FUNCTION(Inventory_DrawItem);

using asset::oCamera;
constexpr int32_t kPalette = 403, kSlotFrame = 414, kLockedFrame = 415, kMissingBag = 412, kTunic = 400,
                  kCursor = 413, kSword = 470, kCurseBox = 401;
// GameMaker keeps the red part of a colour in the lowest byte, so 224 is a pure red.
constexpr int32_t kGrey = 4210752, kRed = 224;

BW_OBJECT_EVENT(oInventory, Draw, 0) {
  const Value cx = Member(Value(oCamera), X), cy = Member(Value(oCamera), Y);
  const Value inv = Global(Inventory);
  const Value open = Member(Member(inv, Bags)[5].Get(), Position);
  // The central bag's Position runs from 0 closed to 1 open, so the open screen has a backdrop of
  // about 0.45 opacity (1 / 2.2).
  Call(draw_set_alpha, open / Value(2.2));
  Call(draw_set_colour, c_black);
  // The far corner belongs to the rectangle, hence the 1 taken off: 256 by 224 pixels end at
  // offsets 255 and 223.
  Call(draw_rectangle, cx, cy, cx + Value(256 - 1), cy + Value(224 - 1), false);
  Call(draw_set_colour, c_white);
  Call(draw_set_alpha, 1);
  Call(Inventory_DrawBags);

  // Set again because Inventory_DrawBags returns with alpha 1; without this the menu line would
  // stand at full strength while the screen is still fading.
  Call(draw_set_alpha, open);
  Call(draw_set_halign, 0);
  Call(draw_set_font, Global(Font_Small).Get());
  Call(draw_set_colour, kGrey);
  Call(draw_text, Self(MenuX).Get(), Self(MenuY).Get(), Self(MenuStr).Get());
  Call(draw_set_colour, c_white);
  if (Self(MenuEnable).Truthy()) {
    const Value grid = Self(MenuItemGrid);
    const int items = Self(MenuItems).Int();
    // Column 0 of the grid holds a row's label and column 1 its enabled flag. Enabled rows are
    // written in white over the grey line, so disabled ones stay grey.
    for (int i = 0; i < items; ++i)
      if (Call(ds_grid_get, grid, 1, i).Truthy())
        Call(draw_text, Self(MenuX).Get() + Self(MenuItemPos)[i].Get(), Self(MenuY).Get(), Call(ds_grid_get, grid, 0, i));
    const int k = Self(MenuSelectionIndex).Int();
    Call(draw_sprite_stretched, kCursor, 0, Self(MenuX).Get() + Self(MenuItemPos)[k].Get() - Value(2),
         Self(MenuY).Get() - Value(2), Self(MenuItemW)[k].Get() + Value(3), 9);
  }

  // The curse box is left out while a dialogue box is up or starting. This exit restores alpha
  // itself, since the last line of the event is not reached.
  if (Call(instance_exists, asset::oDialogueBox).Truthy() || Self(DB_Init).Truthy() || Self(DB_Started).Truthy()) {
    Call(draw_set_alpha, 1);
    return;
  }
  if (Global(Cursed).Truthy()) {
    const Value bx = cx + Member(inv, CurseBox_X).Get(), by = cy + Member(inv, CurseBox_Y).Get();
    // Half of the box's width of 232, the axis for the centred text.
    const Value tx = bx + Value(116);
    Call(draw_sprite_stretched, kCurseBox, 0, bx, by, 232, 52);
    Call(draw_set_colour, kRed);
    Call(draw_set_font, Global(Font_Small).Get());
    Call(draw_set_halign, 1);
    Call(draw_text, tx, by + Value(12), "YOU ARE CURSED!");
    Call(draw_set_colour, c_white);
    // Puts a text of two lines on one by swapping its first backslash for a space: "Pendants no
    // longer\work." becomes "PENDANTS NO LONGER WORK."
    auto oneLine = [&](const Value& text) { return Call(string_upper, Call(string_replace, text, "\\", " ")); };
    Call(draw_text, tx, by + Value(24), Value("EFFECT: ") + oneLine(Global(CurseEffectStr).Get()));
    Call(draw_text, tx, by + Value(34),
         Value("TASK: ") + oneLine(Global(CurseTaskStr).Get()) + Value("  (") + Call(string, Global(CurseTaskCount).Get()) +
             Value(" REMAINING)"));
    Call(draw_set_halign, 0);
  }
  Call(draw_set_alpha, 1);
}

// Needs the screen instance as Self: its sprite_index is the panel picture and its Y places the
// missing-bag marks. The draw order must hold six bag numbers, later ones covering earlier ones. A
// bag with Status 0 is closed and skipped.
BW_SCRIPT(Inventory_DrawBags) {
  const Value cx = Member(Value(oCamera), X), cy = Member(Value(oCamera), Y);
  const Value inv = Global(Inventory);
  const Value bags = Member(inv, Bags);
  const Value b5 = bags[5];
  const Value order = Global(InventoryDrawBagOrder);
  for (int i = 0; i < 6; ++i) {
    const int b = order[i].Int();
    const Value bag = bags[b];
    if (Member(bag, Status).Get() == 0) continue;
    const Value screenStatus = Member(b5, Status);
    // While the central bag is opening (1) or closing (3), the other bags fade with its Position
    // and not with their own. Once it is open, even a bag still sliding is drawn at full strength.
    const Value a = screenStatus == 1 || screenStatus == 3 ? Member(b5, Position).Get() : Value(1);
    Call(PixelRender, false, false, true, kPalette, b, false, Array({}), Value(), a);
    Call(draw_sprite_stretched, Self(sprite_index).Get(), 0, cx + Member(bag, X).Get(), cy + Member(bag, Y).Get(),
         Member(bag, W).Get(), Member(bag, H).Get());
    // Ends the panel's shader before the slots, so that frames and items keep their own colours.
    Call(shader_reset);
    Call(draw_set_alpha, a);
    const Value slots = Member(bag, Slots);
    if (b == 5) {
      const int columns = Member(bag, Columns).Int();
      for (int j = 0; j < columns; ++j) {
        const Value slot = slots[j];
        const Value x = cx + Member(slot, X).Get(), y = cy + Member(slot, Y).Get();
        // The first Columns slots are the icon row. A disabled icon from 1 to 4 gets the
        // missing-bag mark in place of a frame; a disabled icon 0 gets neither.
        if (Member(slot, Enabled).Truthy()) Call(draw_sprite, kSlotFrame, 0, x, y);
        else if (j >= 1 && j <= 4) Call(draw_sprite, kMissingBag, 0, x + Value(10), Self(Y).Get() + Value(25));
        Call(Inventory_DrawItem, 5, j);
      }
      const Value first = slots[0];
      // An Index of -1 is raised to 0, which draws the first picture.
      Call(draw_sprite, kTunic, Call(max, Member(Member(inv, ItemData)[46].Get(), Index).Get(), 0),
           cx + Member(first, X).Get() + Value(2), cy + Member(first, Y).Get() + Value(4));
      const int count = Member(bag, SlotCount).Int();
      for (int j = columns; j < count; ++j) {
        const Value slot = slots[j];
        Call(draw_sprite, Member(slot, Locked).Truthy() ? kLockedFrame : kSlotFrame, 0, cx + Member(slot, X).Get(),
             cy + Member(slot, Y).Get());
        Call(Inventory_DrawItem, 5, j);
      }
    } else {
      // Slot places are stored for the bag's closed position. A bag that has slid from X1 = 67 to
      // X = 33 gives dx = -34, and its frames and items move by as much.
      const Value dx = Member(bag, X).Get() - Member(bag, X1).Get(), dy = Member(bag, Y).Get() - Member(bag, Y1).Get();
      Call(draw_set_alpha, a);
      const int count = Member(bag, SlotCount).Int();
      for (int j = 0; j < count; ++j) {
        const Value slot = slots[j];
        Call(draw_sprite, kSlotFrame, 0, cx + Member(slot, X).Get() + dx, cy + Member(slot, Y).Get() + dy);
        Call(Inventory_DrawItem, b, j, dx, dy);
      }
    }
  }
  // Comes after the loop so that the cursor lies over the panels. The selection is a pair [bag,
  // slot], and the bag's shift keeps the cursor on a slot that is sliding.
  const Value selected = Member(inv, SlotSelected);
  const Value sbag = bags[selected[0].Int()];
  const Value sslot = Member(sbag, Slots)[selected[1].Int()];
  const Value dx = Member(sbag, X).Get() - Member(sbag, X1).Get(), dy = Member(sbag, Y).Get() - Member(sbag, Y1).Get();
  Call(draw_set_alpha, Member(bags[order[5].Int()], Position).Get());
  Call(draw_sprite_stretched, kCursor, 0, cx + Member(sslot, X).Get() + dx, cy + Member(sslot, Y).Get() + dy, 20, 20);
  Call(draw_set_alpha, 1);
}

// (bag, slot, dx = 0, dy = 0): the item of the slot, shifted by its bag's displacement from its
// closed place, with its amount beside it.
BW_SCRIPT(Inventory_DrawItem) {
  const Value inv = Global(Inventory);
  const Value slot = Member(Member(inv, Bags)[Arg(0).Int()].Get(), Slots)[Arg(1).Int()];
  const Value cls = Member(slot, ItemClass);
  Value frame = Member(slot, ItemIndex);
  // Class -1 marks an empty slot.
  if (cls == -1) return;
  const Value sprite = cls == 44 ? Value(kSword) : Call(object_get_sprite, Call(ObjIndexFromItemClass, cls));
  if (cls == 31) frame = Member(Global(Level), SwitchBlock_ActiveColor);
  const Value cx = Member(Value(oCamera), X), cy = Member(Value(oCamera), Y);
  const Value x = cx + Member(slot, X).Get() + Arg(2, 0), y = cy + Member(slot, Y).Get() + Arg(3, 0);
  // Makes up for the sprite's origin, so that the picture's corner lands 2 right of and 1 below
  // the slot's corner. With an origin of (3, 4) and no correction, a slot at x = 100 draws at 105
  // and the picture starts at 102.
  Self(Offset) = Call(Inventory_GetPosOffset, sprite, frame);
  Call(draw_sprite, sprite, frame, x + Self(Offset)[0].Get() + Value(2), y + Self(Offset)[1].Get() + Value(1));

  Value amount;
  bool shown = false;
  // Two tables share this name: the inventory's holds what the hero has of a class, the global one
  // used below describes the class itself.
  const Value states = Member(inv, ItemData);
  const int c = cls.Int();
  if (c == 0) {
    // Class 0 shows the amount kept under class 1, even when that is zero.
    if (Member(states[0], Owns)[0].Truthy()) {
      amount = Member(states[1], Amount)[0];
      shown = true;
    }
  } else if (c == 49 || c == 4 || c == 50 || c == 15) {
    const Value n = Call(ItemClassToInventoryBag, cls);
    if (Member(states[c], Owns)[0].Truthy()) {
      // A bag's icon carries the total counted for that bag; a total of 0 stays hidden.
      amount = Self(BagCount)[n.Int()];
      shown = amount > 0;
    }
  } else {
    amount = Member(slot, Amount);
    // Type 4 shows its amount even at 0 or 1. Other classes need 2 or more, so a single item has
    // no number.
    shown = Member(Global(ItemData)[c].Get(), Type).Get() == 4 || amount > 1;
  }
  Call(draw_set_halign, 2);
  if (shown) {
    Call(draw_set_font, Global(Font_ItemValues).Get());
    // Right alignment makes numbers of different lengths end at the same x + 18. Zero is written
    // as the letter O.
    Call(draw_text, x + Value(18), y + Value(11), amount == 0 ? Value("O") : Call(string, amount));
  }
  Call(draw_set_halign, 0);
}

}  // namespace bw::game::screen_drawing
