// The `__TavinSprites` script asset: declares the hero sheet functions as global functions, the
// characters' loading, the sprite set's build and its release. Its global code does nothing else.

#include "game/core/routine.h"

namespace bw::game::tavin_sprites_script {

BW_FUNCTION(TavinSprites_Load);
BW_FUNCTION(TavinSprites_Construct);
BW_FUNCTION(TavinSprites_Destroy);

BW_VAR_AS(TavinSprites_Load_var, "TavinSprites_Load");
BW_VAR_AS(TavinSprites_Construct_var, "TavinSprites_Construct");
BW_VAR_AS(TavinSprites_Destroy_var, "TavinSprites_Destroy");

BW_GLOBAL_SCRIPT(__TavinSprites) {
  Global(TavinSprites_Load_var) = FunctionValue(TavinSprites_Load);
  Global(TavinSprites_Construct_var) = FunctionValue(TavinSprites_Construct);
  Global(TavinSprites_Destroy_var) = FunctionValue(TavinSprites_Destroy);
}

}  // namespace bw::game::tavin_sprites_script
