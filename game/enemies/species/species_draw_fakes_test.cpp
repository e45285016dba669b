// Recording fakes for the palette and lighting shader's set-up in the species tests: the
// shader itself needs a device, and a species' drawing is checked by what it asks for.

#include "tests/fixtures/game/enemies/enemy_test_world.h"

namespace bw::game::species_draw_fakes_test {

ENEMY_FAKE(Enemy_PixelRender) { test::RecordEnemyCall("Enemy_PixelRender", *this); }
ENEMY_FAKE(PixelRender_Dim) { test::EnemyAnswers().calls.push_back("PixelRender_Dim"); }

}  // namespace bw::game::species_draw_fakes_test
