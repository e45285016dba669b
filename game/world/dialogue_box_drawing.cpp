// The dialogue box's Draw: the frame placed `Y` pixels below the top of the view, the text lines
// and the answer prompt rendered into the box's text surface (as tall as the window has grown,
// shifted by the page scroll), and that surface drawn inside the frame.

#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/builtin_global.h"
#include "game/core/routine.h"

namespace bw::game::dialogue_box_drawing {

using asset::oCamera;
using asset::oTavin;

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(view_camera);
BW_VAR(CameraExists);
BW_VAR(RoomTransition);
BW_VAR(State);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(TextX);
BW_VAR(TextY);
BW_VAR(YPos);
BW_VAR(ShowBox);
BW_VAR(Surface);
BW_VAR(SurfaceW);
BW_VAR(SurfaceH);
BW_VAR(SurfaceY);
BW_VAR(TextColor);
BW_VAR(DialogueArray);
BW_VAR(CenterText);
BW_VAR(BoxCenter);
BW_VAR(ScriptCode);
BW_VAR(InputChoice);
BW_VAR(Font_Blue);

BW_FUNCTION(camera_get_view_x);
BW_FUNCTION(camera_get_view_y);
BW_FUNCTION(camera_get_view_width);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_surface);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_text);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);

namespace {
constexpr int kStateAutoMove = 5;
constexpr double kFrameW = 200, kFrameH = 62;
constexpr int fa_left = 0, fa_center = 1;
// The answer cursor: the dialogue font draws U+0088 as its mark.
constexpr const char* kCursor = "\xC2\x88";
}  // namespace

BW_OBJECT_EVENT(oDialogueBox, Draw, 0) {
  if (Self(CameraExists).Truthy()) {
    // Leaving before the position is written keeps `x` and `y` from the last drawn frame, so a box
    // held back by a room transition is neither moved nor drawn.
    if (Member(oCamera, RoomTransition) != 0 || Member(oTavin, State) == kStateAutoMove) return;
    Self(x) = Member(oCamera, X) + Value(28);
    Self(y) = Member(oCamera, Y) + Self(Y).Get();
  } else {
    const Value camera = BuiltinGlobal(*this, view_camera, 0);
    // Centres the 200-pixel frame in the view: a view 256 wide gives (256 - 200) / 2 = 28, the
    // same inset the camera branch uses.
    Self(x) = Call(camera_get_view_x, camera) + (Call(camera_get_view_width, camera) - Value(kFrameW)) / Value(2);
    Self(y) = Call(camera_get_view_y, camera) + Self(Y).Get();
  }
  Self(TextX) = Self(x) + Value(7);
  Self(TextY) = Self(y) + Value(7);

  if (Self(ShowBox).Truthy())
    Call(draw_sprite_stretched, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get(),
         kFrameW, kFrameH);

  // A box whose window has not grown yet shows its frame alone, because a surface needs a height
  // above zero.
  if (!(Self(SurfaceH) > 0)) return;
  // Surfaces are volatile and can vanish between frames, so the handle is tested on each Draw
  // before it becomes the target.
  if (!Call(surface_exists, Self(Surface).Get()).Truthy())
    Self(Surface) = Call(surface_create, Self(SurfaceW).Get(), std::floor(Self(SurfaceH).Real()));
  Call(surface_set_target, Self(Surface).Get());
  // The surface keeps its pixels from the last Draw; without this clear, scrolled lines would pile
  // up over the old ones.
  Call(draw_clear_alpha, 0, 0);
  Call(draw_set_colour, Self(TextColor).Get());
  Call(draw_set_font, Global(Font_Blue).Get());
  const Value lines = Self(DialogueArray).Get();
  // Without an array there are no lines: the loop is skipped and `ty` stays at the scroll offset.
  const int n = Call(is_array, lines).Truthy() ? Call(array_length, lines).Int() : 0;
  const double boxCenter = Self(BoxCenter).Real();
  double tx = 0;
  if (Self(CenterText).Truthy()) {
    Call(draw_set_halign, fa_center);
    tx = boxCenter - 2;
  } else {
    Call(draw_set_halign, fa_left);
  }
  const double scroll = Self(SurfaceY).Real();
  double ty = scroll;
  for (int i = 0; i < n; ++i) {
    // After the loop `ty` holds the top of the last line, from which the prompts below are placed.
    ty = scroll + i * 16;
    Call(draw_text, tx, ty, lines[i]);
  }

  // The prompt scrolls with the text: it shows once it lies inside the window.
  const Value code = Self(ScriptCode).Get();
  const double choice = Self(InputChoice).Real();
  if (code == 1) {
    // Two lines end at 16, so the prompt goes to 32 and still fits a 48-pixel window; one line
    // puts it at 24. Three lines give 32 + 24 = 56, outside that window until the text has
    // scrolled up by 48, which brings it to 8.
    Self(YPos) = n % 3 == 2 ? ty + 16 : ty + 24;
    Call(draw_set_halign, fa_center);
    Call(draw_text, boxCenter, Self(YPos).Get(), "Yes   No");
    Call(draw_text, choice == 0 ? boxCenter - 25 : boxCenter + 6, Self(YPos).Get(), kCursor);
  } else if (code == 2 || code == 3) {
    const bool shop = code == 2;
    // Cursor offsets from the centre, one row per prompt and one column per answer; they must
    // follow the label strings below.
    const double offsets[2][3] = {{-52, -21, 24}, {-72, -23, 14}};
    Call(draw_set_halign, fa_center);
    Call(draw_text, boxCenter, ty + 24, shop ? "Buy   Cancel   Info" : "Cancel    Quit    New Game");
    for (int c = 0; c < 3; ++c)
      if (choice == c) Call(draw_text, boxCenter + offsets[shop ? 0 : 1][c], ty + 24, kCursor);
  }
  // The target has to be released before the surface is drawn, and no path between setting it and
  // this line returns early.
  Call(surface_reset_target);
  Call(draw_surface, Self(Surface).Get(), Self(TextX).Get(), Self(TextY).Get());
}

}  // namespace bw::game::dialogue_box_drawing
