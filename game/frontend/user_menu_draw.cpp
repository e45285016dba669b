// The user menu's drawing: each `oMenuWin` frame draws itself stretched to its W x H, and the
// menu (in front of them) draws the two titles, the items of both windows, the user names beside
// the slots, the flashing selectors, and the contents of the special menus: the letter grid, the
// characters, the statistics, the start-game summary, the bonus items, the challenges and the
// two binding lists. Nothing of it is drawn while the menu's message box is open.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::user_menu_draw {

// These are instance numbers: the Draw event passes them to Member to read a window's position,
// width and visibility. The companions are the frames that carry the titles.
constexpr int kMainWin = 100004;
constexpr int kMainWinCompanion = 100002;
constexpr int kOptionsWin = 100005;
constexpr int kOptionsWinCompanion = 100003;
constexpr int kChallengeBars = 95;
constexpr int kCharacterFrame = 96;
constexpr int kSwitchOff = 97;
constexpr int kSwitchOn = 98;
constexpr int kChallengeMark = 482;
constexpr int kSelector = 509;
constexpr int kSelectorInactive = 510;
constexpr int kRupeesPicture = 466;
constexpr int kRodPicture = 464;
constexpr int kOrbsPicture = 457;

BW_VAR(W);
BW_VAR(H);
BW_VAR(ErrorMsgInst);
BW_VAR(MenuWin_Main_MenuIndex);
BW_VAR(MenuWin_Main_Active);
BW_VAR(MenuWin_Options_MenuIndex);
BW_VAR(MenuWin_Options_Active);
BW_VAR(Menu_Active);
BW_VAR(Menu_Title);
BW_VAR(Menu_Count);
BW_VAR(Menu);
BW_VAR(Menu_Y);
BW_VAR(Menu_Selector);
BW_VAR(Selector_Frame);
BW_VAR(Selector_Index_Main);
BW_VAR(Selector_Index_Options);
BW_VAR(LetterGridX);
BW_VAR(LetterGridY);
BW_VAR(Bindings_Remap);
BW_VAR(Users);
BW_VAR(MaxUsers);
BW_VAR(UserIndex);
BW_VAR(Name);
BW_VAR(Stats);
BW_VAR(CharacterSprites);
BW_VAR(TavinCharacterIndex);
BW_VAR(StartingGear);
BW_VAR(GearSprites);
BW_VAR(MaxRodCharge);
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(ChallengeOptionTitles);
BW_VAR(ChallengeTitles);
BW_VAR(NewUserChrMap);
BW_VAR(LetterGridRows);
BW_VAR(LetterGridColumns);
BW_VAR(LetterGridSpacingW);
BW_VAR(LetterGridSpacingH);
BW_VAR(BindingIcons);
BW_VAR(BindingIconCount);
BW_VAR(BindingRemap_VerbIndex);
BW_VAR(MenuFont);
BW_VAR(MenuFont_Innactive);
BW_VAR(Font_ItemValues);
BW_VAR(Font_Small);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(sprite_width);
BW_BUILTIN_VAR(sprite_height);
BW_FUNCTION(instance_exists);
BW_FUNCTION(draw_text);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_set_valign);
BW_FUNCTION(string);
BW_FUNCTION(string_upper);
BW_FUNCTION(Time_Str);
BW_FUNCTION(LetterGrid_DrawCrossHair_H);
BW_FUNCTION(LetterGrid_DrawCrossHair_V);

// The values that the runner's draw_set_halign and draw_set_valign take.
constexpr int kLeft = 0, kCentre = 1, kRight = 2;
constexpr int kTop = 0, kMiddle = 1;

// Wraps the index as a sprite asset, which lets the result be drawn and also compared with the
// entries of GearSprites.
Value Sprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }

BW_OBJECT_EVENT(oMenuWin, Create, 0) {
  // Starting from the sprite's own size, the frame is drawn unscaled until W or H is changed.
  Self(W) = Self(sprite_width);
  Self(H) = Self(sprite_height);
}

// Drawn whatever the menu's state, also while a message box is open.
BW_OBJECT_EVENT(oMenuWin, Draw, 0) {
  Call(draw_sprite_stretched, Self(sprite_index), 0, Self(x), Self(y), Self(W), Self(H));
}

// The window menus share one position reading: the second window's corner.
struct Corner {
  // Read once per draw and passed to the helpers, so the parts of a window are placed from the
  // same position.
  Value x, y;
};

// Walks the character map row by row with one running index: with 8 columns, row 2 and column 3
// read entry 2 * 8 + 3 = 19. The map therefore needs at least rows * columns entries.
void DrawLetterGrid(RoutineFrame& f) {
  f.Call(draw_set_halign, kCentre);
  f.Call(draw_set_valign, kMiddle);
  int k = 0;
  const int rows = f.Global(LetterGridRows).Int(), columns = f.Global(LetterGridColumns).Int();
  for (int r = 0; r < rows; ++r) {
    const bool last = r == rows - 1;
    // The last row is placed by its top left corner, without the shift of 3 and 8 that the centred
    // letters get. The left alignment set here also matters afterwards, as the Draw event does not
    // set it again before drawing the window's items.
    if (last) {
      f.Call(draw_set_halign, kLeft);
      f.Call(draw_set_valign, kTop);
    }
    for (int n = 0; n < columns; ++n, ++k) {
      const Value ch = f.Global(NewUserChrMap)[k];
      Value px = Value(f.Self(LetterGridX)) + Value(n) * f.Global(LetterGridSpacingW);
      Value py = Value(f.Self(LetterGridY)) + Value(r) * f.Global(LetterGridSpacingH);
      if (!last) {
        px += 3;
        py += 8;
      }
      // Four characters of the map are markers: "!" and "#" are shown as words, "@" and "$" as
      // empty cells. An empty cell still advances the index, so the cells after it keep their
      // places.
      const Value text = ch == "!" ? Value("Ok") : ch == "#" ? Value("Back") : (ch == "@" || ch == "$") ? Value("") : ch;
      f.Call(draw_text, px, py, text);
    }
  }
  f.Call(LetterGrid_DrawCrossHair_H);
  f.Call(LetterGrid_DrawCrossHair_V);
}

void DrawCharacters(RoutineFrame& f, const Corner& c) {
  for (int i = 0; i < 9; ++i) {
    // Three columns 42 apart and three rows 48 apart. Character 5 is in column 2 and row 1, so it
    // lands at 24 + 84 = 108 and 21 + 48 = 69 from the corner. The same number selects the
    // sprite's frame.
    const Value px = c.x + Value(24 + (i % 3) * 42), py = c.y + Value(21 + (i / 3) * 48);
    f.Call(draw_sprite, f.Global(CharacterSprites), i, px, py);
    if (f.Global(TavinCharacterIndex) == i) f.Call(draw_sprite, Sprite(kCharacterFrame), 0, px - Value(3), py - Value(2));
  }
}

void DrawStats(RoutineFrame& f, const Corner& c) {
  const Value s = f.Member(f.Global(Users)[f.Global(UserIndex).Int()], Stats);
  static constexpr const char* kLabels[] = {"Games Played:",   "Games Won:",         "Best Time:",
                                            "Deaths:",         "Monsters Killed:",   "Rupees Collected:",
                                            "Treasures Opened:"};
  f.Call(draw_set_halign, kRight);
  // Labels end at 112 and values begin at 116, and both loops use the same row formula, so the
  // pairs line up: row 3 is at 14 + 48 = 62 in each.
  for (int i = 0; i < 7; ++i) f.Call(draw_text, c.x + Value(112), c.y + Value(14 + 16 * i), kLabels[i]);
  f.Call(draw_set_halign, kLeft);
  // No best time yet shows "0", not the time text of 0.
  const Value best = s[6] == 0 ? Value("0") : f.Call(Time_Str, s[6]);
  // The order follows the labels, not the stored array: the best time is entry 6 but is shown
  // third, which moves entries 2 to 5 down one row. A new label needs its value at the same
  // position here.
  const Value values[] = {f.Call(string, s[0]), f.Call(string, s[1]), best, f.Call(string, s[2]),
                          f.Call(string, s[3]), f.Call(string, s[4]), f.Call(string, s[5])};
  for (int i = 0; i < 7; ++i) f.Call(draw_text, c.x + Value(116), c.y + Value(14 + 16 * i), values[i]);
}

// The number over a bonus item's picture, in the item-value font.
void GearNumber(RoutineFrame& f, const Value& text, const Value& at, double dx, const Value& py) {
  // The number needs its own font, and the menu font is put back at the end because the callers go
  // on drawing menu text without setting it.
  f.Call(draw_set_font, f.Global(Font_ItemValues));
  f.Call(draw_text, at + Value(dx), py - Value(6), text);
  f.Call(draw_set_font, f.Global(MenuFont));
}

void DrawStartGameExtra(RoutineFrame& f, const Corner& c, int i) {
  // Row 3 is the start-game menu, the one for which the Draw event calls this helper. It runs once
  // per item, just before the item's text; item 0 has no extra.
  const Value iy = f.Self(Menu_Y)[3][i];
  if (i == 1) {
    f.Call(draw_sprite, f.Global(CharacterSprites), f.Global(TavinCharacterIndex), c.x + Value(94), iy - Value(6));
  } else if (i == 2) {
    // Four entries per item, so starting gear 2 reads entries 8 to 11: sprite, frame, x offset and
    // y offset.
    const int g = f.Global(StartingGear).Int() * 4;
    const Value gear = f.Global(GearSprites);
    // The item's x offset is not applied here.
    const Value px = c.x + Value(102), py = iy + Value(17) + gear[g + 3];
    f.Call(draw_sprite, gear[g], gear[g + 1], px, py);
    const Value sprite = gear[g];
    // The number is chosen by the sprite, so it stays right wherever the item stands in the list.
    // The rod shows its current maximum charge; the other two show fixed amounts.
    if (sprite == Sprite(kRupeesPicture)) GearNumber(f, "100", px, -1, py);
    else if (sprite == Sprite(kRodPicture)) GearNumber(f, f.Call(string, f.Global(MaxRodCharge)[0]), px, 0, py);
    else if (sprite == Sprite(kOrbsPicture)) GearNumber(f, "10", px, 3, py);
  } else if (i == 3) {
    bool any = false;
    // The mark appears when at least one option is above 0 or one switch is on. Once something is
    // found, the || skips the remaining lookups.
    for (int k = 0; k < 9; ++k) any = any || f.Global(ChallengeOptions)[k].Get() > 0;
    for (int k = 0; k < 3; ++k) any = any || f.Global(Challenges)[k].Truthy();
    if (any) f.Call(draw_sprite, Sprite(kChallengeMark), 0, c.x + Value(95), iy + Value(1));
  }
}

void DrawBonusItems(RoutineFrame& f, const Corner& c) {
  const Value gear = f.Global(GearSprites);
  for (int i = 0; i < 8; ++i) {
    const int g = 4 * i;
    // Rows are 16 apart, and the item's own offsets are added on top: item 5 reads entries 20 to
    // 23 and sits at 35 + 80 = 115 plus its y offset.
    const Value px = c.x + Value(123) + gear[g + 2], py = c.y + Value(35 + 16 * i) + gear[g + 3];
    f.Call(draw_sprite, gear[g], gear[g + 1], px, py);
    // Here the number goes by position in the list, unlike in the start-game window, so a change
    // in the order of GearSprites has to be followed in these indices.
    if (i == 1) GearNumber(f, "100", px, -1, py);
    else if (i == 5) GearNumber(f, f.Call(string, f.Global(MaxRodCharge)[0]), px, 0, py);
    else if (i == 6) GearNumber(f, "10", px, 3, py);
  }
}

// The challenge bars and switches; the second title becomes the highlighted row's text.
void DrawChallenges(RoutineFrame& f, const Corner& c, Value* secondTitle) {
  const Value bx = c.x + Value(103);
  Value by = c.y + Value(30);
  for (int k = 0; k < 9; ++k) {
    const int v = f.Global(ChallengeOptions)[k].Int();
    const double dx = k == 5 || k == 6 ? 1 : 0.5;
    // The first six bars shrink as the option's value rises: 0 gives 32 pixels and 3 gives 8. The
    // last three grow instead: 0 gives 8 and 2 gives 24.
    const int w = k >= 6 ? 8 * (v + 1) : 8 * (4 - v);
    // The fourth option at value 3 has a picture of its own, frame 9, drawn at natural size in
    // place of a short bar.
    if (k == 3 && v == 3)
      f.Call(draw_sprite, Sprite(kChallengeBars), 9, bx + Value(0.5), by + Value(1));
    else
      f.Call(draw_sprite_stretched, Sprite(kChallengeBars), k, bx + Value(dx), by + Value(1), w, 8);
    by += 10;
  }
  // The position carries on from the bars: nine rows of 10 put the first switch at 30 + 90 = 120
  // below the corner.
  for (int j = 0; j < 3; ++j) {
    if (f.Global(Challenges)[j].Truthy())
      f.Call(draw_sprite, Sprite(kSwitchOn), 1, bx, by);
    else
      f.Call(draw_sprite, Sprite(kSwitchOff), 0, bx, by);
    by += 10;
  }
  // Row 0 leaves the title as it was. Rows 1 to 9 show the text for the option's current value, so
  // row 4 with value 2 takes ChallengeOptionTitles[3][2]. Rows from 10 on take the switch titles,
  // starting at 0.
  const int s = f.Self(Selector_Index_Options).Int();
  if (s >= 1 && s <= 9)
    *secondTitle = f.Global(ChallengeOptionTitles)[s - 1][f.Global(ChallengeOptions)[s - 1].Int()];
  else if (s > 9)
    *secondTitle = f.Global(ChallengeTitles)[s - 10];
}

// One profile's binding list: labels right-aligned, values left-aligned; the line being rebound
// is a filled box.
void DrawBindings(RoutineFrame& f, const Corner& c, int profile, Value* secondTitle) {
  static constexpr const char* kGamepad[] = {"Sword:", "Action:", "Item:", "Map:",
                                             "Strafe:", "Inventory:", "Menu:", "HUD:"};
  static constexpr const char* kKeyboard[] = {"UP:",  "DOWN:",   "LEFT:",      "RIGHT:", "SWORD:", "ACTION:",
                                              "ITEM:", "MAP:",   "STRAFE:",    "INVENTORY:", "MENU:", "HUD:"};
  const bool keyboard = profile == 1;
  // The keyboard list is longer and set tighter: its twelfth label is at 22 + 9 * 11 = 121, while
  // the gamepad's eighth is at 14 + 16 * 7 = 126. The small font chosen for it is still set on
  // return; the Draw event picks a font again before the titles.
  const int top = keyboard ? 22 : 14, line = keyboard ? 9 : 16, boxH = keyboard ? 5 : 15;
  if (keyboard) f.Call(draw_set_font, f.Global(Font_Small));
  f.Call(draw_set_halign, kRight);
  const int labels = keyboard ? 12 : 8;
  for (int i = 0; i < labels; ++i)
    f.Call(draw_text, c.x + Value(136), c.y + Value(top + line * i), keyboard ? kKeyboard[i] : kGamepad[i]);
  f.Call(draw_set_halign, kLeft);
  const Value vx = c.x + Value(140);
  Value vy = c.y + Value(top);
  // The number of values comes from the profile's icon count, while the labels are a fixed list,
  // so the two must agree for each label to have its value.
  const int count = f.Global(BindingIconCount)[profile].Int();
  for (int i = 0; i < count; ++i) {
    if (f.Self(Bindings_Remap).Truthy()) {
      *secondTitle = "Backspace to skip";
      if (f.Global(BindingRemap_VerbIndex) == i) {
        // The last argument turns off the outline, which fills the box. The position has to move
        // on before the continue, or the next binding would be drawn over the box.
        f.Call(draw_rectangle, vx, vy, vx + Value(36), vy + Value(boxH), false);
        vy += line;
        continue;
      }
    }
    const Value icon = f.Global(BindingIcons)[profile][i];
    f.Call(draw_text, vx, vy, keyboard ? f.Call(string_upper, icon) : icon);
    vy += line;
  }
}

BW_OBJECT_EVENT(oMenu, Draw, 0) {
  if (Call(instance_exists, Self(ErrorMsgInst)).Truthy()) return;
  // m and o are the menus shown in the main and the second window. They index Menu, Menu_Y,
  // Menu_Count, Menu_Title and Menu_Selector, and o also decides which special contents are drawn.
  const int m = Self(MenuWin_Main_MenuIndex).Int(), o = Self(MenuWin_Options_MenuIndex).Int();
  const bool mainActive = Self(MenuWin_Main_Active).Truthy();
  // The alignment persists between draws and this event ends with centred text, so it has to be
  // set back to left here.
  Call(draw_set_halign, kLeft);
  const Value mainTitle = Self(Menu_Title)[m];
  // Only a starting value: the challenges and the binding lists may replace it through the pointer
  // they are given, which is why the titles are drawn last.
  Value secondTitle = Self(Menu_Title)[o];
  // The main window's items and title share this font, which shows whether that window has the
  // focus.
  const Value mainFont = mainActive ? Global(MenuFont).Get() : Global(MenuFont_Innactive).Get();
  Call(draw_set_font, mainFont);
  const Value mainX = Member(kMainWin, x);
  for (int i = 0; i < Self(Menu_Count)[m].Int(); ++i) {
    Call(draw_text, mainX + Value(32), Self(Menu_Y)[m][i], Self(Menu)[m][i]);
    // In the user list, the first MaxUsers rows are slots and get the user's name 11 pixels to the
    // right of the item text. Later rows have no entry in Users to read, so the limit must stay.
    if (m == 0 && i < Global(MaxUsers).Int())
      Call(draw_text, mainX + Value(43), Self(Menu_Y)[m][i], Member(Global(Users)[i], Name));
  }
  Call(draw_set_font, Global(MenuFont));
  bool gridDrawn = false;
  // A hidden second window skips its contents and items altogether.
  if (Member(kOptionsWin, visible).Truthy()) {
    const Corner c{Member(kOptionsWin, x), Member(kOptionsWin, y)};
    if (o == 5) {
      DrawLetterGrid(*this);
      gridDrawn = true;
    } else if (o == 9) {
      DrawCharacters(*this, c);
    } else if (o == 8) {
      DrawStats(*this, c);
    }
    for (int i = 0; i < Self(Menu_Count)[o].Int(); ++i) {
      double offset = 0;
      if (o == 3) DrawStartGameExtra(*this, c, i);
      // The challenge items use the small font and sit 4 pixels lower. The menu font is put back
      // after each item, so the helpers called after the loop start with it.
      if (o == 11) {
        Call(draw_set_font, Global(Font_Small));
        offset = 4;
      }
      Call(draw_text, c.x + Value(32), Value(Self(Menu_Y)[o][i]) + Value(offset), Self(Menu)[o][i]);
      Call(draw_set_font, Global(MenuFont));
    }
    if (o == 10) DrawBonusItems(*this, c);
    else if (o == 11) DrawChallenges(*this, c, &secondTitle);
    else if (o == 13) DrawBindings(*this, c, 0, &secondTitle);
    else if (o == 14) DrawBindings(*this, c, 1, &secondTitle);
  }
  // The main selector shows also while a window slides; the second only while input is taken.
  if (Self(Menu_Selector)[m].Truthy())
    Call(draw_sprite, Sprite(mainActive ? kSelector : kSelectorInactive), Self(Selector_Frame), mainX + Value(12),
         Self(Menu_Y)[m][Self(Selector_Index_Main).Int()]);
  // Three conditions must hold: the menu takes input, the second window has the focus, and its
  // menu uses a selector. Menus for which Menu_Selector is not set show none.
  if (Self(Menu_Active).Truthy() && Self(MenuWin_Options_Active).Truthy() && Self(Menu_Selector)[o].Truthy())
    Call(draw_sprite, Sprite(kSelector), Self(Selector_Frame), Value(Member(kOptionsWin, x)) + Value(12),
         Self(Menu_Y)[o][Self(Selector_Index_Options).Int()]);
  Call(draw_set_halign, kCentre);
  Call(draw_set_font, mainFont);
  // Half the companion's width is added to its x, so the title stays centred when the frame's W
  // changes; a width of 120 puts it 60 from the left edge.
  Call(draw_text, Value(Member(kMainWinCompanion, x)) + Value(Member(kMainWinCompanion, W)) / Value(2),
       Value(Member(kMainWinCompanion, y)) + Value(8.5), mainTitle);
  // The second title keeps the normal menu font even when the main title is in the inactive one.
  Call(draw_set_font, Global(MenuFont));
  if (Member(kOptionsWinCompanion, visible).Truthy())
    Call(draw_text, Value(Member(kOptionsWinCompanion, x)) + Value(Member(kOptionsWinCompanion, W)) / Value(2),
         Value(Member(kOptionsWinCompanion, y)) + Value(8.5), secondTitle);
  // Of the drawing in this event, the letter grid is what changes the vertical alignment, so top
  // is restored when it was drawn.
  if (gridDrawn) Call(draw_set_valign, kTop);
}

}  // namespace bw::game::user_menu_draw
