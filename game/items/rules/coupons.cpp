// Coupons (__Coupons): the kind of a new coupon by where it comes from, and the price of shop
// goods after the equipped coupon. Kinds 0-2 take a share off anything; 3-5 make one kind of
// goods free. Spending the coupon is the shop's business.

#include "game/core/routine.h"

namespace bw::game::coupons {

BW_VAR(CouponModifier);
BW_VAR(Inventory);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR_AS(Coupon_PickIndex_global, "Coupon_PickIndex");
BW_VAR_AS(Coupon_NewPrice_global, "Coupon_NewPrice");

BW_FUNCTION(choose);
BW_FUNCTION(round);
BW_FUNCTION(Coupon_PickIndex);
BW_FUNCTION(Coupon_NewPrice);

constexpr int32_t kCoupon = 48;

BW_GLOBAL_SCRIPT(__Coupons) {
  Global(CouponModifier) = Array({0.85, 0.7, 0.5, 0, 0, 0});
  Global(Coupon_PickIndex_global) = FunctionValue(Coupon_PickIndex);
  Global(Coupon_NewPrice_global) = FunctionValue(Coupon_NewPrice);
}

BW_SCRIPT(Coupon_PickIndex) {
  const Value from = Arg(0);
  if (from == 2) {
    Return(Call(choose, 1, 1, 3, 3, 4, 4, 2));
  } else if (from == 0 || from == 16 || from == 17 || from == 18) {
    Return(Call(choose, 0, 0, 0, 1, 5));
  } else if (from == 19) {
    Return(Call(choose, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 3, 3, 4, 4, 5, 5));
  } else {
    Return(Call(choose, 0, 0, 1));
  }
}

// Whether a coupon of that kind covers goods of that class and index.
static bool Applies(const Value& kind, const Value& cls, const Value& index) {
  if (kind == 0 || kind == 1 || kind == 2) return true;
  if (kind == 3) return cls == 27 || (cls == 36 && (index == 1 || index == 2));
  if (kind == 4) return cls == 13 || cls == 35 || cls == 18 || (cls == 36 && (index == 4 || index == 0 || index == 2));
  if (kind == 5) return cls == 45;
  return false;
}

BW_SCRIPT(Coupon_NewPrice) {
  const Value price = Arg(0), cls = Arg(1), index = Arg(2);
  const Value equipped = Member(Global(Inventory), SlotEquiped);
  const Value bag = equipped[0], slot = equipped[1];
  if (bag == -1 || slot == -1) {
    Return(price);
    return;
  }
  const Value record = Member(Member(Global(Inventory), Bags)[bag.Int()].Get(), Slots)[slot.Int()].Get();
  if (Member(record, ItemClass) != kCoupon) {
    Return(price);
    return;
  }
  const Value kind = Member(record, ItemIndex);
  if (Applies(kind, cls, index)) {
    Return(Call(round, price * Global(CouponModifier)[kind.Int()].Get()));
    return;
  }
  Return(price);
}

}  // namespace bw::game::coupons
