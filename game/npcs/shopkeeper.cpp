// `oShopKeeper`, the figure behind a general shop's counter. It does not talk (the sale runs
// between the hero, the shop and the dialogue box); it only puts up a sold-out sign once its shop
// has sold every slot and the hero has put the last item away.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::shopkeeper {

BW_VAR(ShopType);
BW_VAR(FloorLevel);
BW_VAR(ShopInst);
BW_VAR(SignY);
BW_VAR(SoldOut);
BW_VAR(ItemsSold);
BW_VAR(Slots);
BW_VAR(State);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(array_create);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {
constexpr int32_t kHoldingItemUp = 9;
constexpr int32_t sSoldOutBoard = 650, sSoldOutText = 720;
}  // namespace

BW_OBJECT_EVENT(oShopKeeper, Create, 0) {
  Self(visible) = false;
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x), Self(y));
  Self(ShopInst) = -4;
  Self(SignY) = Self(y).Get() + Value(24);
  Self(SoldOut) = false;
}

BW_OBJECT_EVENT(oShopKeeper, Step, 0) {
  if (Self(SoldOut).Truthy()) return;
  const Value shop = Self(ShopInst);
  if (Member(shop, ItemsSold) == Member(shop, Slots).Get() && Member(asset::oTavin, State) != kHoldingItemUp)
    Self(SoldOut) = true;
}

BW_OBJECT_EVENT(oShopKeeper, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Call(array_create, 0));
  Call(draw_self);
  if (Self(ShopType) == 0 && Self(SoldOut).Truthy()) {
    Call(draw_sprite, sSoldOutBoard, 0, Self(x), Self(SignY));
    Call(draw_sprite, sSoldOutText, 0, Self(x), Self(SignY));
  }
  Call(shader_reset);
}

}  // namespace bw::game::shopkeeper
