// `oMineCart`: a dwarf's cart that rolls by itself in a straight line and takes its orders from
// the track pieces in its path: a turn stops it while the turning animation plays, the end of the
// line removes it, any other piece holds it where it stands. It is scenery and touches nothing
// but the track.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::mine_cart {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(sprite_width);
BW_BUILTIN_VAR(sprite_height);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_bottom);
BW_VAR(Dir);
BW_VAR(Speed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(DirSwitch);
BW_VAR(DirSwitchInst);
BW_VAR(DirSwitchNextDir);
BW_VAR(DwarfSprite);
BW_VAR(RockSprite);
BW_VAR(RockDirX);
BW_VAR(RockIndex);
BW_VAR(LastImageSpeed);
BW_VAR(FloorLevel);
BW_VAR(Paused);
BW_VAR(Action);
BW_VAR(Value1);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(irandom);
BW_FUNCTION(instance_place);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(shader_reset);
BW_FUNCTION(PixelRender_Dim);

namespace {
constexpr int32_t kTrackPiece = 227;
constexpr int32_t kTurning = 228;
constexpr int32_t kDirUp = 1, kDirDown = 2, kDirLeft = 3, kDirRight = 4;

Value CartSprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }

// The direction a value names, 0 for anything that is not one of the four.
int64_t DirCode(const Value& dir) {
  for (int64_t d = kDirUp; d <= kDirRight; ++d)
    if (dir == Value(d)) return d;
  return 0;
}

// The cart body, dwarf and rock load for a direction: body, dwarf, rocks, rock mirroring.
struct DirSprites {
  int32_t body, dwarf, rocks, rockDirX;
};
bool SpritesFor(int64_t dir, DirSprites* out) {
  switch (dir) {
    case kDirLeft: *out = {519, 516, 537, -1}; return true;
    case kDirRight: *out = {520, 517, 537, 1}; return true;
    case kDirUp: *out = {521, 518, 538, 1}; return true;
    case kDirDown: *out = {514, 515, 538, 1}; return true;
    default: return false;
  }
}
}  // namespace

BW_OBJECT_EVENT(oMineCart, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(DwarfSprite) = CartSprite(517);
  Self(RockSprite) = CartSprite(537);
  Self(RockDirX) = 1;
  Self(RockIndex) = Call(irandom, 8);
  Self(vx) = 0;
  Self(vy) = 0;
  Self(Speed) = 0.5;
  Self(DirSwitchInst) = -4;
  Self(DirSwitch) = false;
  Self(DirSwitchNextDir) = 0;
  Self(LastImageSpeed) = Self(image_speed).Get();
}

BW_OBJECT_EVENT(oMineCart, Step, 0) {
  if (Global(Paused).Truthy()) {
    Self(image_speed) = 0;
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();
  if (Self(DirSwitch).Truthy()) {
    if (Call(instance_exists, Self(DirSwitchInst).Get()).Truthy()) return;
    Self(DirSwitch) = false;
    Self(DirSwitchInst) = -4;
    Self(Dir) = Self(DirSwitchNextDir).Get();
  }
  const Value speed = Self(Speed).Get();
  Self(vx) = 0;
  Self(vy) = 0;
  const Value dirValue = Self(Dir).Get();
  const int64_t dir = DirCode(dirValue);
  switch (dir) {
    case kDirLeft: Self(vx) = Value(0) - speed; break;
    case kDirRight: Self(vx) = speed; break;
    case kDirUp: Self(vy) = Value(0) - speed; break;
    case kDirDown: Self(vy) = speed; break;
    default: break;
  }
  const Value piece =
      Call(instance_place, Self(x).Get() + Self(vx).Get(), Self(y).Get() + Self(vy).Get(), kTrackPiece);
  if (piece != Value(-4)) {
    const Value action = Member(piece, Action).Get();
    if (action == Value("Destroy")) {
      Call(instance_destroy);
      return;
    }
    if (action == Value("DirSwitch")) {
      const Value next = Member(piece, Value1).Get();
      int32_t s = -1;
      switch (dir) {
        case kDirLeft:
          Self(x) = Member(piece, bbox_right).Get();
          s = next == Value(kDirUp) ? 526 : 525;
          break;
        case kDirRight:
          Self(x) = Member(piece, bbox_left).Get() - Self(sprite_width).Get();
          s = next == Value(kDirUp) ? 528 : 527;
          break;
        case kDirUp:
          Self(y) = Member(piece, bbox_bottom).Get();
          s = next == Value(kDirLeft) ? 529 : 530;
          break;
        case kDirDown:
          Self(y) = Member(piece, bbox_top).Get() - Self(sprite_height).Get();
          s = next == Value(kDirLeft) ? 523 : 524;
          break;
        default: break;
      }
      if (s >= 0) {
        const Value values = NewStruct();
        Member(values, sprite_index) = CartSprite(s);
        Self(DirSwitchInst) =
            Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), kTurning, values);
      }
      Self(DirSwitch) = true;
      Self(DirSwitchNextDir) = next;
      return;
    }
    // Any other piece holds the cart where it stands.
  } else {
    Self(x) += Self(vx).Get();
    Self(y) += Self(vy).Get();
  }
  DirSprites sprites;
  if (SpritesFor(dir, &sprites)) {
    Self(sprite_index) = CartSprite(sprites.body);
    Self(DwarfSprite) = CartSprite(sprites.dwarf);
    Self(RockSprite) = CartSprite(sprites.rocks);
    Self(RockDirX) = sprites.rockDirX;
  }
}

BW_OBJECT_EVENT(oMineCart, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  const bool turning = Self(DirSwitch).Truthy();
  const Value dir = Self(Dir).Get();
  const double frame = Self(image_index).Get().Real();
  if (dir == Value(kDirDown) && !turning) Call(draw_sprite, Self(DwarfSprite).Get(), 0, Self(x).Get(), Self(y).Get());
  if (!turning) Call(draw_sprite, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get());
  // The load bounces a pixel with the wheel frames; mirrored, it is shifted back over the cart.
  const Value rockY = turning ? Self(y).Get() : Self(y).Get() + Value(frame >= 1 && frame < 3 ? 1 : 0);
  const Value rockX = dir == Value(kDirLeft) ? Self(x).Get() + Value(16) : Self(x).Get();
  Call(draw_sprite_ext, Self(RockSprite).Get(), Self(RockIndex).Get(), rockX, rockY, Self(RockDirX).Get(), 1, 0,
       16777215, 1);
  if (dir != Value(kDirDown) && !turning)
    Call(draw_sprite, Self(DwarfSprite).Get(), int64_t(frame) / 2, Self(x).Get(), Self(y).Get());
  Call(shader_reset);
}

}  // namespace bw::game::mine_cart
