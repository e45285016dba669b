// `oStarfield`: stars falling over one room in three depths at three speeds, each wrapping back
// to the room's top edge. The stars are rows of three grids (x, y), not instances, so a room's
// hundred-odd stars cost one pass to move and one to draw.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::starfield {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(RoomH);
BW_VAR(Stars);
BW_VAR(Speed);
BW_VAR(InitStars);

BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(ds_grid_height);
BW_FUNCTION(ds_grid_resize);
BW_FUNCTION(ds_grid_add);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(irandom);
BW_FUNCTION(draw_sprite);

namespace {
constexpr int32_t kLayers = 3;
constexpr int32_t kStarSprite = 723;
constexpr double kAreaWidth = 256;
}  // namespace

BW_OBJECT_EVENT(oStarfield, Create, 0) {
  Self(Stars) = Array({Call(ds_grid_create, 2, 0), Call(ds_grid_create, 2, 0), Call(ds_grid_create, 2, 0)});
  Self(Speed) = Array({0.3, 0.6, 1.2});
  Self(InitStars) = true;
}

BW_OBJECT_EVENT(oStarfield, Step, 0) {
  const Value top = Self(y).Get();
  const Value roomH = Self(RoomH).Get();
  if (Self(InitStars).Truthy()) {
    const Value left = Self(x).Get();
    for (int32_t i = 0; i < kLayers; ++i) {
      const Value grid = Self(Stars)[i].Get();
      const int64_t n = int64_t(double(50 - 10 * i) * (roomH.Real() / kAreaWidth));
      for (int64_t k = 0; k < n; ++k) {
        const Value h = Call(ds_grid_height, grid);
        Call(ds_grid_resize, grid, 2, h + Value(1));
        Call(ds_grid_add, grid, 0, h, left + Call(irandom, 255));
        Call(ds_grid_add, grid, 1, h, top + Call(irandom, roomH));
      }
    }
    Self(InitStars) = false;
  }
  const Value bottom = top + roomH;
  for (int32_t i = 0; i < kLayers; ++i) {
    const Value grid = Self(Stars)[i].Get();
    const Value speed = Self(Speed)[i].Get();
    const int32_t rows = Call(ds_grid_height, grid).Int();
    for (int32_t j = 0; j < rows; ++j) {
      const Value moved = Call(ds_grid_get, grid, 1, j) + speed;
      Call(ds_grid_set, grid, 1, j, moved > bottom ? top : moved);
    }
  }
}

BW_OBJECT_EVENT(oStarfield, Draw, 0) {
  const Value star = Value::Asset(ASSET_SPRITE, kStarSprite);
  for (int32_t i = 0; i < kLayers; ++i) {
    const Value grid = Self(Stars)[i].Get();
    const int32_t rows = Call(ds_grid_height, grid).Int();
    for (int32_t j = 0; j < rows; ++j)
      Call(draw_sprite, star, i, Call(ds_grid_get, grid, 0, j), Call(ds_grid_get, grid, 1, j));
  }
}

BW_OBJECT_EVENT(oStarfield, Destroy, 0) {
  for (int32_t i = 0; i < kLayers; ++i) Call(ds_grid_destroy, Self(Stars)[i].Get());
}

}  // namespace bw::game::starfield
