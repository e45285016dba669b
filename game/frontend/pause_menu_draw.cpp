// The pause menu's Draw event: a black veil over the view at a 2.2 times lower opacity than the
// window, the stretched frame, the items of the current window with a box behind the selected
// one, the on/off values of the options, the confirmation's question, and the play time. It only
// reads the menu's state.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::pause_menu_draw {

constexpr int kWhite = 0xFFFFFF;
constexpr int kHighlight = 0x284028;
constexpr int kOffColour = 0x404040;
constexpr int kPlayTimeColour = 0xAAAAAA;
constexpr int kLeft = 0, kCentre = 1;

BW_VAR(Alpha);
BW_VAR(Index);
BW_VAR(SelectorPos);
BW_VAR(MenuText);
BW_VAR(MenuItems);
BW_VAR(QuitTo);
BW_VAR(FrameX);
BW_VAR(FrameY);
BW_VAR(FrameW);
BW_VAR(FrameH);
BW_VAR(FrameCentre);
BW_VAR(PlayTimeY);
BW_VAR(TimePlayed);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(MenuFont);
BW_VAR(MenuFont_Innactive);
BW_VAR(Font_Small);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_BUILTIN_VAR(sprite_index);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_text);
BW_FUNCTION(string_width);
BW_FUNCTION(string_height);

BW_OBJECT_EVENT(oMenu_Game, Draw, 0) {
  const Value cx = Member(asset::oCamera, X), cy = Member(asset::oCamera, Y);
  const Value alpha = Self(Alpha);
  Call(draw_set_alpha, alpha / Value(2.2));
  Call(draw_set_colour, 0);
  Call(draw_rectangle, cx, cy, cx + Value(256 - 1), cy + Value(224 - 1), false);
  Call(draw_set_alpha, alpha);
  Call(draw_set_colour, kWhite);
  Call(draw_sprite_stretched, Self(sprite_index), 0, Self(FrameX), Self(FrameY), Self(FrameW), Self(FrameH));

  const int index = Self(Index).Int();
  const Value frameX = Self(FrameX), frameY = Self(FrameY), centre = Self(FrameCentre);
  for (int i = 0; i < Self(MenuItems)[index].Int(); ++i) {
    Call(draw_set_font, Global(MenuFont_Innactive));
    const Value text = Self(MenuText)[index][i];
    // Measured in the inactive font, even for the selected row drawn in the other.
    const Value w = Call(string_width, text), h = Call(string_height, text);
    Value tx, ty, left;
    if (index == 1) {
      Call(draw_set_halign, kLeft);
      tx = frameX + Value(20);
      ty = frameY + Value(18 + 18 * i);
      left = frameX + Value(18);
    } else {
      Call(draw_set_halign, kCentre);
      tx = centre;
      ty = frameY + Value((index == 0 ? 24 : 48) + 20 * i);
      left = centre - w / Value(2) - Value(2);
    }
    if (i == Self(SelectorPos).Int()) {
      Call(draw_set_colour, kHighlight);
      Call(draw_set_font, Global(MenuFont));
      Call(draw_rectangle, left, ty - Value(2), left + w + Value(3), ty - Value(2) + h + Value(2), false);
    }
    Call(draw_set_colour, kWhite);
    Call(draw_text, tx, ty, text);
    if (index == 2) {
      Call(draw_set_font, Global(MenuFont));
      const int quitTo = Self(QuitTo).Int();
      const char* question = quitTo == 0 ? "New Game?" : quitTo == 1 ? "Quit to Title?" : quitTo == 2 ? "Quit to Desktop?" : "";
      Call(draw_text, centre, frameY + Value(24), question);
    }
    Call(draw_set_halign, kLeft);
    if (index == 1 && i > 0) {
      const bool on = Member(Global(Users)[Global(UserIndex).Int()], Prefs)[i - 1].Truthy();
      if (!on) {
        Call(draw_set_font, Global(MenuFont_Innactive));
        Call(draw_set_colour, kOffColour);
      }
      Call(draw_text, centre + Value(28), ty, on ? "On" : "Off");
    }
    Call(draw_set_colour, kWhite);
  }
  Call(draw_set_font, Global(Font_Small));
  Call(draw_set_halign, kCentre);
  Call(draw_set_colour, kPlayTimeColour);
  Call(draw_text, centre, Self(PlayTimeY), "PLAYING TIME");
  Call(draw_text, centre, Value(Self(PlayTimeY)) + Value(8), Self(TimePlayed));
  Call(draw_set_halign, kLeft);
  Call(draw_set_colour, kWhite);
  Call(draw_set_alpha, 1);
}

}  // namespace bw::game::pause_menu_draw
