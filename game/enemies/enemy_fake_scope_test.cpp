// The enemy tests' fakes by scope: one for every enemy suite answers in each of them, one for a
// fixture's scope answers there alone (and wins there over the every-suite one), so that what one
// suite stands in never reaches another.

#include "tests/fixtures/game/enemies/enemy_test_world.h"
#include "runner/value/objects/function_registry.h"

namespace bw::game::enemy_fake_scope_test {

ENEMY_FAKE(EnemyScopeProbe) { Return(0); }
ENEMY_FAKE_FOR(EnemyScopeOwn, EnemyScopeProbe) { Return(1); }
ENEMY_FAKE_FOR(EnemyScopeOwn, EnemyScopeOwnOnly) { Return(2); }

class EnemyScopeOwn : public test::EnemyWorld {
 protected:
  const char* FakeScope() const override { return "EnemyScopeOwn"; }
};
class EnemyScopeOther : public test::EnemyWorld {
 protected:
  const char* FakeScope() const override { return "EnemyScopeOther"; }
};
class EnemyScopeNone : public test::EnemyWorld {};

// Whether the loaded game has a function of that name.
bool Known(const char* name) {
  int id = -1;
  return Function_Find(name, &id) && id >= 0;
}

TEST_F(EnemyScopeOwn, ItsOwnFakesAnswerAndWinOverTheEverySuiteOne) {
  EXPECT_EQ(CallScript("EnemyScopeProbe").Real(), 1);
  ASSERT_TRUE(Known("EnemyScopeOwnOnly"));
  EXPECT_EQ(CallScript("EnemyScopeOwnOnly").Real(), 2);
}

TEST_F(EnemyScopeOther, AnotherScopesFakesDoNotReachIt) {
  EXPECT_EQ(CallScript("EnemyScopeProbe").Real(), 0);
  EXPECT_FALSE(Known("EnemyScopeOwnOnly"));
}

TEST_F(EnemyScopeNone, AFixtureWithoutAScopeHasTheEverySuiteFakesOnly) {
  EXPECT_EQ(CallScript("EnemyScopeProbe").Real(), 0);
  EXPECT_FALSE(Known("EnemyScopeOwnOnly"));
}

}  // namespace bw::game::enemy_fake_scope_test
