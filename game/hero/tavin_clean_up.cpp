// The hero's Clean Up event: he frees what is his alone, his three collision lists, his contact
// box and the sprites built from the chosen character sheet.

#include "game/core/routine.h"

namespace bw::game::tavin_clean_up {

BW_VAR(CollidedObjList);
BW_VAR(CollidedWallList);
BW_VAR(CollidedShopItemList);
BW_VAR(HitBox);

BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(TavinSprites_Destroy);

BW_OBJECT_EVENT(oTavin, CleanUp, 0) {
  Call(ds_list_destroy, Self(CollidedObjList));
  Call(ds_list_destroy, Self(CollidedWallList));
  Call(ds_list_destroy, Self(CollidedShopItemList));
  Call(instance_destroy, Self(HitBox));
  Call(TavinSprites_Destroy);
}

}  // namespace bw::game::tavin_clean_up
