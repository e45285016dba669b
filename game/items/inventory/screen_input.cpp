// The inventory screen's input, once per step: the cursor moves, "item" equips, "sword" opens the
// action menu (EQUIP, USE, DROP, INFO) and carries out its row, "action" closes it, and the screen
// hosts the dialogue box of an item's description. Nothing is read while the screen closes or a
// dialogue box is up.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::screen_input {

// Runs one step of the screen in one of three modes: dialogue, menu or cursor. With no dialogue
// active, MenuEnable sends a press either to the menu rows or to the cursor, and both act on the
// slot named by SlotSelected. A request for a dialogue goes from DB_Init, which has the box
// created in the same step, to DB_Started, which holds input back until the box is gone. Giving
// bag 5 the Status 3 closes the screen, and later steps then return near the top.
BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(Status);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_VAR(SlotSelected);
BW_VAR(SlotEquiped);
BW_VAR(DialogueBox_Y);
BW_VAR(ItemData);
BW_VAR(CanEquip);
BW_VAR(CanUse);
BW_VAR(CanDrop);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(InDoor_Facing);
BW_VAR(DB_Inst);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DB_Script);
BW_VAR(DBScript_Info);
BW_VAR(Script);
BW_VAR(Get_ShowDialogue);
BW_VAR(MenuEnable);
BW_VAR(MenuItems);
BW_VAR(MenuItemGrid);
BW_VAR(MenuSelectionIndex);
BW_VAR(Y);
BW_BUILTIN_VAR(depth);

BW_FUNCTION(input_check_pressed);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(Tavin_PauseHitFlashingTimer);
BW_FUNCTION(Inventory_SetSelector);
BW_FUNCTION(Inventory_UseItem);
BW_FUNCTION(Inventory_DeleteSlot);
BW_FUNCTION(Inventory_Update);
BW_FUNCTION(Item_CanUse);
BW_FUNCTION(Item_DropPos);
BW_FUNCTION(ItemDrop);

using asset::oTavin;
constexpr int32_t kSoundMove = 169, kSoundConfirm = 170, kSoundRefused = 94;
constexpr int kFromInventory = 20;

BW_OBJECT_EVENT(oInventory, Step, 0) {
  Call(Tavin_PauseHitFlashingTimer);
  const Value inv = Global(Inventory);
  const Value b5 = Member(inv, Bags)[5];
  if (Member(b5, Status).Get() == 3) return;  // closing: no input, no dialogue

  // Column 1 of the grid tells whether a row may be chosen. The rows are 0 EQUIP, 1 USE, 2 DROP
  // and 3 INFO.
  auto enabled = [&](const Value& row) { return Call(ds_grid_get, Self(MenuItemGrid).Get(), 1, row).Truthy(); };
  auto pressed = [&](const char* verb) { return Call(input_check_pressed, verb).Truthy(); };
  const Value catalogue = Global(ItemData);

  // Either test alone blocks input: DB_Started covers the box opened below, the instance test a
  // live box in DB_Inst whoever opened it.
  if (!Self(DB_Started).Truthy() && !Call(instance_exists, Global(DB_Inst).Get()).Truthy()) {
    if (Self(MenuEnable).Truthy()) {
      const Value items = Self(MenuItems);
      if (pressed("left")) {
        // Back to the previous enabled row, wrapping; INFO is always enabled, so this ends.
        do {
          // The move comes before the test, so from row 0 of 4 the selection goes to -1 and wraps
          // to 3. With INFO the one enabled row, it ends where it began.
          Self(MenuSelectionIndex) -= Value(1);
          if (Self(MenuSelectionIndex).Get() < 0) Self(MenuSelectionIndex) = items - Value(1);
        } while (!enabled(Self(MenuSelectionIndex)));
        Call(audio_play_sound, kSoundMove, 1, false);
      } else if (pressed("right")) {
        do Self(MenuSelectionIndex) = (Self(MenuSelectionIndex).Get() + Value(1)) % items;
        while (!enabled(Self(MenuSelectionIndex)));
        Call(audio_play_sound, kSoundMove, 1, false);
      } else if (pressed("sword")) {
        const Value row = Self(MenuSelectionIndex);
        if (enabled(row)) {
          const Value selected = Member(inv, SlotSelected);
          const Value bag = selected[0], s = selected[1];
          const Value slot = Member(Member(inv, Bags)[bag.Int()].Get(), Slots)[s.Int()];
          // Read before the row acts, because a use or a drop can change the slot while the class
          // is still needed below to decide what closes.
          const Value cls = Member(slot, ItemClass), index = Member(slot, ItemIndex);
          bool used = false;
          if (row == 0) {
            // What is equipped is recorded as a place, not as an item class.
            Member(inv, SlotEquiped) = Array({bag, s});
            Call(audio_play_sound, kSoundConfirm, 1, false);
          } else if (row == 1) {
            // Asked again although the row is enabled: its flag dates from the opening of the
            // menu, which stays open after a use of class 38, so the answer can have changed.
            if (Call(Item_CanUse, cls, index).Truthy()) {
              // The result decides below what closes; the confirm sound plays even when it is
              // false.
              used = Call(Inventory_UseItem, Array({bag, s}), true).Truthy();
              Call(audio_play_sound, kSoundConfirm, 1, false);
            } else {
              Call(audio_play_sound_stopall, kSoundRefused, Value(), Value());
            }
          } else if (row == 2) {
            // The whole stack is dropped as one item, which shows no message when taken again.
            const Value pos = Call(Item_DropPos);
            const Value dropped = Call(ItemDrop, pos[0], pos[1], cls, index, Member(slot, Amount).Get(), kFromInventory);
            Member(dropped, Get_ShowDialogue) = false;
            // Has to follow the drop, which reads the slot's Amount; the other way round the
            // stack's size would be lost.
            Call(Inventory_DeleteSlot, Array({bag, s}));
            Call(Inventory_Update);
            Call(audio_play_sound, kSoundConfirm, 1, false);
          } else if (row == 3) {
            // Only a request: the block at the end of this same step creates the box.
            Self(DB_Init) = true;
            Self(DB_Script) = Self(DBScript_Info).Get();
          }
          // USE closes something only when it succeeded; the other rows close the menu in any
          // case.
          if (row == 1) {
            if (used) {
              // These classes close the whole screen. MenuEnable stays true on this path, since
              // the return comes before it is cleared.
              if (cls == 5 || cls == 14 || cls == 33 || cls == 42 || cls == 47) {
                Member(b5, Status) = int64_t{3};
                return;
              }
              if (cls != 38) Self(MenuEnable) = false;
              // Class 9 also becomes the equipped item before the screen closes.
              if (cls == 9) {
                Member(inv, SlotEquiped) = Array({bag, s});
                Member(b5, Status) = int64_t{3};
                return;
              }
            }
          } else {
            Self(MenuEnable) = false;
          }
        }
      } else if (pressed("action")) {
        Self(MenuEnable) = false;
      }
    } else {
      const Value selected = Member(inv, SlotSelected);
      const Value bag = selected[0], s = selected[1];
      const Value slot = Member(Member(inv, Bags)[bag.Int()].Get(), Slots)[s.Int()];
      const Value cls = Member(slot, ItemClass), index = Member(slot, ItemIndex);
      // One verb acts per step, in the order tested, so a direction wins over "item" and "sword".
      // The selector's codes are 1 up, 2 down, 3 left and 4 right.
      if (pressed("up")) {
        Call(Inventory_SetSelector, 1);
      } else if (pressed("down")) {
        Call(Inventory_SetSelector, 2);
      } else if (pressed("left")) {
        Call(Inventory_SetSelector, 3);
      } else if (pressed("right")) {
        Call(Inventory_SetSelector, 4);
      } else if (cls != -1) {
        const Value entry = catalogue[cls.Int()];
        // For a class that cannot be equipped the whole condition fails, which leaves "sword" its
        // turn in the same step.
        if (pressed("item") && Member(entry, CanEquip).Truthy()) {
          Member(inv, SlotEquiped) = Array({bag, s});
          Call(audio_play_sound, kSoundConfirm, 1, false);
        } else if (pressed("sword")) {
          const Value grid = Self(MenuItemGrid);
          const bool canEquip = Member(entry, CanEquip).Truthy();
          const bool canUse = Member(entry, CanUse).Truthy() && Call(Item_CanUse, cls, index).Truthy();
          // Class 44 can be dropped on the level with Index 0 even if its catalogue flag is off or
          // the hero has InDoor_Facing set.
          const bool canDrop = (Member(entry, CanDrop).Truthy() && !Member(Value(oTavin), InDoor_Facing).Truthy()) ||
                               (cls == 44 && Member(Global(Level), Index).Get() == 0);
          // Rows 0 to 2 are written afresh at each opening, as they depend on the slot, the level
          // and the hero. Row 3 is left alone.
          Call(ds_grid_set, grid, 1, 0, canEquip);
          Call(ds_grid_set, grid, 1, 1, canUse);
          Call(ds_grid_set, grid, 1, 2, canDrop);
          // The selection moves on from the first row to the first enabled one (INFO always is);
          // stepping from the item's index instead would stand still on a disabled row for ever.
          Self(MenuSelectionIndex) = 0;
          while (!enabled(Self(MenuSelectionIndex)))
            Self(MenuSelectionIndex) = (Self(MenuSelectionIndex).Get() + Value(1)) % Self(MenuItems).Get();
          Self(MenuEnable) = true;
          Call(audio_play_sound, kSoundConfirm, 1, false);
        }
      }
    }
  }

  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", asset::oDialogueBox);
    const Value box = Global(DB_Inst);
    // A lower depth is drawn in front in GameMaker: a screen at -1000 gets its box at -1001.
    Member(box, depth) = Self(depth).Get() - Value(1);
    Member(box, Y) = Member(inv, DialogueBox_Y).Get();
    Member(box, Script) = Self(DB_Script).Get();
    Self(DB_Init) = false;
    Self(DB_Started) = true;
  }
  // Checked last, so the step that finds the box gone has still read no input; the cursor answers
  // from the next step on.
  if (Self(DB_Started).Truthy() && !Call(instance_exists, Global(DB_Inst).Get()).Truthy()) Self(DB_Started) = false;
}

}  // namespace bw::game::screen_input
