// Mine carts on their track: a cart turning at each kind of turn (its snap, the turning picture
// and the new direction once the turn has played), the end of the line, a piece that holds it,
// the pause, and the spawner's first cart, its interval and its held timer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"

namespace bw::game::mine_cart_test {

BW_VAR(Dir);
BW_VAR(DirSwitch);
BW_VAR(DirSwitchInst);
BW_VAR(Action);
BW_VAR(Value1);
BW_VAR(Value2);
BW_VAR(Paused);
BW_VAR(FloorLevelStr);
BW_VAR(RockDirX);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_bottom);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(layer);

// These must equal the object numbers written into the cart and track code, which look pieces up
// and create instances by number.
constexpr int32_t kCart = 226, kPiece = 227, kTurn = 228;
constexpr int32_t kCartSprite = 520, kPieceSprite = 531;

class MineCarts : public test::DungeonRoomWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects"}; }
  // The pairs are event type and number: 0 is Create, 2 Alarm, 3 Step, and 7 with 7 is Animation
  // End. The turn has no sprite of its own (-1) because the cart passes one in when it creates it.
  std::vector<TestObject> ExtraObjects() const override {
    return {{kCart, "oMineCart", kCartSprite, -1, {{0, 0}, {3, 0}}},
            {kPiece, "oMineCartAction", kPieceSprite, -1, {{0, 0}, {2, 0}, {3, 0}}},
            {kTurn, "oMineCartDirSwitch", -1, -1, {{0, 0}, {3, 0}, {7, 7}}}};
  }
  std::vector<TestSprite> ExtraSprites() const override {
    std::vector<TestSprite> s = {{kPieceSprite, 16, 16, 1}};
    // The 16-pixel size matters: the cart subtracts its sprite's width or height when it snaps to
    // a piece on its right or below.
    for (int32_t i : {514, 519, 520, 521}) s.push_back({i, 16, 16, 4});
    for (int32_t i = 523; i <= 530; ++i) s.push_back({i, 16, 16, 6});
    return s;
  }
  void SetUp() override {
    DungeonRoomWorld::SetUp();
    Glob(Paused) = false;
  }
  void TearDown() override {
    Glob(Paused) = false;
    DungeonRoomWorld::TearDown();
  }
  static Value Id(CInstance* i) { return Value(double(i->id)); }
  static bool Exists(const Value& id) { return CallScript("instance_exists", {id}).Truthy(); }
  // Performs just the Step event and returns the error text, empty when it went well. Alarms are
  // not counted down by this.
  static std::string Step(CInstance* i) { return CallAsReporting(i, "event_perform", {3, 0}); }
  static CInstance* Cart(double px, double py, int dir) {
    // `Dir` has to come in through the struct, since the cart's Create event does not set it.
    const Value values = Struct();
    Field(values, Dir) = dir;
    return Inst(CallScript("instance_create_layer", {px, py, "Objs_Upper", kCart, values}));
  }
  // `v1` is the new direction for "DirSwitch" but the interval in steps for "Spawn", where `v2` is
  // the direction of the carts. The piece's Create event already reads them, so they cannot be set
  // afterwards.
  static CInstance* Piece(double px, double py, const char* action, Value v1, Value v2 = 0) {
    const Value values = Struct();
    Field(values, Action) = action;
    Field(values, Value1) = v1;
    Field(values, Value2) = v2;
    return Inst(CallScript("instance_create_layer", {px, py, "Objs_Upper", kPiece, values}));
  }
  static double X(CInstance* i) { return Var(i, x).Get().Real(); }
  static double Y(CInstance* i) { return Var(i, y).Get().Real(); }
  static int SpriteOf(const Value& id) {
    return CallScript("variable_instance_get", {id, "sprite_index"}).Int();
  }
  // Steps the cart until it stands at a turn (at most `limit` steps); false when it never does.
  static bool RollToTurn(CInstance* cart, int limit = 200) {
    // 200 steps carry a cart up to 100 pixels, well over the gap of about 44 in the turn cases.
    for (int i = 0; i < limit; ++i) {
      EXPECT_EQ(Step(cart), "");
      if (Var(cart, DirSwitch).Get().Truthy()) return true;
    }
    return false;
  }
};

TEST_F(MineCarts, TurnsAtEachKindOfSwitchAndRollsOnInTheNewDirection) {
  struct Case {
    int dir, next, sprite;
    double pieceX, pieceY;
  } cases[] = {
      {4, 1, 528, 160, 100}, {4, 2, 527, 160, 100}, {3, 1, 526, 40, 100}, {3, 2, 525, 40, 100},
      {1, 3, 529, 100, 40},  {1, 4, 530, 100, 40},  {2, 3, 523, 100, 160}, {2, 4, 524, 100, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " next " << c.next);
    CInstance* cart = Cart(100, 100, c.dir);
    CInstance* piece = Piece(c.pieceX, c.pieceY, "DirSwitch", c.next);
    ASSERT_TRUE(RollToTurn(cart));
    // Snapped against the piece's near side.
    switch (c.dir) {
      // With `bbox_left` at 160 the cart is put at 160 - 16 = 144.
      case 4: EXPECT_EQ(X(cart), Var(piece, bbox_left).Get().Real() - 16); break;
      case 3: EXPECT_EQ(X(cart), Var(piece, bbox_right).Get().Real()); break;
      case 1: EXPECT_EQ(Y(cart), Var(piece, bbox_bottom).Get().Real()); break;
      case 2: EXPECT_EQ(Y(cart), Var(piece, bbox_top).Get().Real() - 16); break;
    }
    const Value turn = Var(cart, DirSwitchInst).Get();
    ASSERT_TRUE(Exists(turn));
    EXPECT_EQ(SpriteOf(turn), c.sprite);
    CInstance* anim = Inst(turn);
    EXPECT_EQ(X(anim), X(cart));
    EXPECT_EQ(Y(anim), Y(cart));
    // While the turn plays the cart stands; when it has played, the cart goes the new way.
    const double sx = X(cart), sy = Y(cart);
    ASSERT_EQ(Step(cart), "");
    EXPECT_EQ(X(cart), sx);
    EXPECT_EQ(Y(cart), sy);
    // Removing the animation is the cart's signal: its next step finds the instance gone, takes
    // the new direction and moves in that same step.
    ASSERT_EQ(RunEvent("bws_Object_oMineCartDirSwitch_Other_7", anim), "");
    EXPECT_FALSE(Exists(turn));
    ASSERT_EQ(Step(cart), "");
    // Indexed by direction code, so slot 0 is a filler.
    const double dx[] = {0, 0, 0, -0.5, 0.5}, dy[] = {0, -0.5, 0.5, 0, 0};
    EXPECT_EQ(X(cart) - sx, dx[c.next]);
    EXPECT_EQ(Y(cart) - sy, dy[c.next]);
    EXPECT_FALSE(Var(cart, DirSwitch).Get().Truthy());
    EXPECT_EQ(Var(cart, Dir).Get().Real(), c.next);
    // Both go before the next case, which starts its cart at the same spot and may put its piece
    // where this one stood.
    CallScript("instance_destroy", {Id(cart)});
    CallScript("instance_destroy", {Id(piece)});
  }
}

TEST_F(MineCarts, TheEndOfTheLineRemovesTheCartBeforeItTouchesAndOtherPiecesHoldIt) {
  CInstance* cart = Cart(100, 100, 4);
  Piece(140, 100, "Destroy", 0);
  const Value id = Id(cart);
  double last = X(cart);
  for (int i = 0; i < 200 && Exists(id); ++i) {
    // Read before the step, because the cart may no longer exist after it.
    last = X(cart);
    ASSERT_EQ(Step(cart), "");
  }
  EXPECT_FALSE(Exists(id));
  // The cart checks the place it is about to enter, before moving. A last x of 124 gives 140 and
  // passes; one more half step would give 140.5 and fail.
  EXPECT_LT(last + 16, 140.5) << "it never overlapped the piece";

  CInstance* held = Cart(100, 300, 1);
  // "Spawn" is neither of the two actions a cart obeys, so it simply blocks.
  Piece(100, 260, "Spawn", 1000, 2);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Step(held), "");
  const double stood = Y(held);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Step(held), "");
  EXPECT_EQ(Y(held), stood);
  EXPECT_GT(stood, 260 + 15) << "held short of the piece";
  // A blocked step still reaches the sprite choice at its end, so the picture changes from the
  // initial 520.
  EXPECT_EQ(SpriteOf(Id(held)), 521) << "it still shows its way up";
}

TEST_F(MineCarts, APauseHoldsTheCartAndItGoesOnAfter) {
  CInstance* cart = Cart(100, 100, 3);
  ASSERT_EQ(Step(cart), "");
  EXPECT_EQ(X(cart), 99.5);
  EXPECT_EQ(Var(cart, RockDirX).Get().Real(), -1) << "moving left the load is mirrored";
  Glob(Paused) = true;
  // A paused step returns before any movement.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Step(cart), "");
  EXPECT_EQ(X(cart), 99.5);
  Glob(Paused) = false;
  ASSERT_EQ(Step(cart), "");
  EXPECT_EQ(X(cart), 99);
}

TEST_F(MineCarts, ASpawnerSendsItsFirstCartAStepAfterAndThenEveryInterval) {
  CInstance* spawner = Piece(200, 200, "Spawn", 120, 4);
  EXPECT_EQ(Var(spawner, alarm)[0].Get().Real(), 1);
  // The alarm event is performed directly instead of waiting for the countdown.
  ASSERT_EQ(CallAsReporting(spawner, "event_perform", {2, 0}), "");
  const Value cart = CallScript("instance_find", {kCart, 0});
  ASSERT_TRUE(Exists(cart));
  // The cart starts 20 pixels from the spawner in its direction: 200 + 20.
  EXPECT_EQ(X(Inst(cart)), 220);
  EXPECT_EQ(Y(Inst(cart)), 200);
  EXPECT_EQ(Var(Inst(cart), Dir).Get().Real(), 4);
  // The layer follows the spawner's floor level, not the layer the spawner was created on.
  const std::string expected = std::string("Objs_") + Var(spawner, FloorLevelStr).Get().Text();
  EXPECT_EQ(std::string(CallScript("layer_get_name", {Var(Inst(cart), layer).Get()}).Text()), expected);
  EXPECT_EQ(Var(spawner, alarm)[0].Get().Real(), 120);
  // Paused, the spawner's step adds back the step the runner takes off.
  Glob(Paused) = true;
  // No countdown runs here, so the added step shows as 121; in play the two cancel out.
  ASSERT_EQ(Step(spawner), "");
  EXPECT_EQ(Var(spawner, alarm)[0].Get().Real(), 121);
  // A turn or an end piece sets no timer.
  EXPECT_LT(Var(Piece(0, 0, "DirSwitch", 1), alarm)[0].Get().Real(), 0);
}

}  // namespace bw::game::mine_cart_test
