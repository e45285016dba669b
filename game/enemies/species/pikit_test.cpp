// The Pikit and its tongue in process: the Pikit's Create defaults and first state, its attack on
// a hero in range, the tongue shot along the nearest of eight directions from the mouth's edge,
// the tongue's reach and return with what it took handed over, what a knock-back, a stun and a
// death do with the tongue's item and the swallowed one; the tongue's choice of what to take from
// the bags or the purse, the conditions of a take, and its drawing.

#include <cmath>
#include <optional>
#include <set>

#include "tests/fixtures/game/enemies/species/species_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::species_pikit_test {

using test::EnemyAnswers;
using test::EnemyCallsOf;
using test::LastEnemyCallOf;

BW_VAR(Size);
BW_VAR(Gravity);
BW_VAR(GravityStatus);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(JumpSpeed);
BW_VAR(StandPause);
BW_VAR(Shoot);
BW_VAR(CanShoot);
BW_VAR(CanShootPause);
BW_VAR(TongueInst);
BW_VAR(SwallowedItem_Class);
BW_VAR(SwallowedItem_Index);
BW_VAR(SwallowedItem_Amount);
BW_VAR(SaveVariables);
BW_VAR(WallCollide_Bounce);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(Dir);
BW_VAR(Angle);
BW_VAR(ParentInst);
BW_VAR(OffsetX);
BW_VAR(OffsetY);
BW_VAR(StartX);
BW_VAR(StartY);
BW_VAR(Dist);
BW_VAR(Hit);
BW_VAR(ItemGrabbed);
BW_VAR(ItemInst);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(From);
BW_VAR(Setup);
BW_VAR(Get_ShowDialogue);
BW_VAR(Get_WhenTavinCollides);
BW_VAR(ShowShadow);
BW_VAR(ShowAmount);
BW_VAR(KnockBackTime);
BW_VAR(KnockBackColorFrame);
BW_VAR(StunCounter);
BW_VAR(OnFireCounter);
BW_VAR(Invincible);
BW_VAR(TavinDead);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Type);
BW_VAR(Bags);
BW_VAR(Owns);
BW_VAR(SlotCount);
BW_VAR(Slots);
BW_VAR(Locked);
BW_VAR(Ignore);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(TMID_Floor_Upper);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);

constexpr int kPikit = 108, kTongue = 107, kPickup = 160;

BW_FUNCTION(instance_create_layer);

// Formats a value the way recorded calls format their arguments, so expected texts built with it
// compare equal.
std::string Num(const Value& v) { return test::EnemyArgText(v); }

// The pickup a spawn makes: a bare item of the class asked for, on the layer its spawn type names.
ENEMY_FAKE_FOR(Pikit, ItemSpawn) {
  test::RecordEnemyCall("ItemSpawn", *this);
  const Value floor = Arg(5) == 0 ? Value("Lower") : Value("Upper");
  const Value item = Call(instance_create_layer, Arg(1), Arg(2), Value("ObjsHigher_") + floor, kPickup);
  Member(item, Class) = Arg(0);
  Member(item, Index) = 0;
  Member(item, Amount) = 1;
  Member(item, From) = Arg(3);
  // Index 0, Amount 1 and Setup true are starting values that the Pikit's drop has to overwrite,
  // so a drop that skipped one of them would show in the tests.
  Member(item, Setup) = true;
  Return(item);
}
ENEMY_FAKE_FOR(Pikit, Rupee_Init) {
  test::RecordEnemyCall("Rupee_Init", *this);
  // Runs with the spawned item as Self. A coin's amount therefore comes from the argument, not
  // from the 1 given at the spawn.
  Self(Amount) = Arg(0);
}
ENEMY_FAKE_FOR(Pikit, Inventory_FindItem) {
  test::RecordEnemyCall("Inventory_FindItem", *this);
  // A fixed place in the bags. The tests look for [2, 3] in the Inventory_Add call, which proves
  // that the place found is the one passed on.
  Return(RoutineFrame::Array({2, 3}));
}
ENEMY_FAKE_FOR(Pikit, Inventory_Add) {
  // Written out by hand because the fourth argument is an array, whose two elements are to appear
  // in the text.
  EnemyAnswers().calls.push_back("Inventory_Add(" + Num(Arg(0)) + ", " + Num(Arg(1)) + ", " + Num(Arg(2)) + ", [" +
                                 Num(Arg(3)[0]) + ", " + Num(Arg(3)[1]) + "])");
}
// The deletions are only recorded and the bags keep their slots. Tests must check what left the
// hero through the recorded calls; only the coins can be read back from the inventory.
ENEMY_FAKE_FOR(Pikit, Inventory_DeleteItemIndex) { test::RecordEnemyCall("Inventory_DeleteItemIndex", *this); }
ENEMY_FAKE_FOR(Pikit, Inventory_DeleteItemClass) { test::RecordEnemyCall("Inventory_DeleteItemClass", *this); }

class Pikit : public test::SpeciesWorld {
 protected:
  std::vector<SpeciesObject> Species() const override {
    return {{kPikit, "oEnemy_Pikit", 130, kBox}, {kTongue, "oEnemy_Pikit_Tongue", -1, kBox},
            {kPickup, "oTestPickup", -1, kBox}};
  }
  const char* FakeScope() const override { return "Pikit"; }
  void SetUp() override {
    SpeciesWorld::SetUp();
    // An upper floor everywhere, so the tongue goes on "Objs_Upper".
    const Value upper = CallScript("layer_create", {100, "Tiles_Floor_Upper"});
    Glob(TMID_Floor_Upper) = CallScript("layer_tilemap_create", {upper, 0, 0, 0, 64, 64});
    for (int cx = 0; cx < 64; ++cx)
      for (int cy = 0; cy < 64; ++cy) CallScript("tilemap_set", {Glob(TMID_Floor_Upper).Get(), 1, cx, cy});
    // Defaults under which the hero can be attacked and robbed: the upper floor, as the Pikits
    // here, not invincible and alive. His purse and bags start empty, so a tongue that reaches him
    // has nothing to take unless a test calls Hero again.
    Var(hero_, FloorLevel) = 1;
    Var(hero_, Invincible) = false;
    Glob(TavinDead) = false;
    Hero(0, 0, 0, {});
  }
  // The hero's purse and bags: coins, bombs, arrows, and bag 0's slots as (class, index, amount,
  // locked, ignored). Catalogue kinds: 40 coins 0, bombs and arrows 3, 7 a kind-2 tool, 9 kind 1,
  // 12 a kind-4 stack, 24/44/46 kind 2.
  void Hero(double coins, double bombs, double arrows, std::vector<std::vector<double>> slots) {
    Value catalogue = Array({});
    Value counts = Array({});
    // Fills each class from 0 to 46, so that a lookup of any class used in the slots finds an
    // entry.
    for (int c = 0; c <= 46; ++c) {
      Value kind = Struct();
      const int type = c == 40 ? 0 : (c == 1 || c == 5) ? 3 : c == 9 ? 1 : c == 12 ? 4 : 2;
      Field(kind, Type) = type;
      catalogue.Set(c, kind);
      Value count = Struct();
      // Coins are held as one plain number; the other classes hold an array of amounts by index,
      // here with index 0 only.
      Field(count, Amount) = c == 40 ? Value(coins) : Array({c == 5 ? bombs : c == 1 ? arrows : 0});
      counts.Set(c, count);
    }
    Glob(ItemData) = catalogue;
    Value bags = Array({});
    for (int b = 0; b < 6; ++b) {
      Value bag = Struct();
      Field(bag, Owns) = b == 0;
      Value list = Array({});
      // Only bag 0 is owned and filled. The other five exist with no slots, so a walk over all six
      // bags finds valid structs.
      for (size_t s = 0; b == 0 && s < slots.size(); ++s) {
        Value slot = Struct();
        Field(slot, ItemClass) = slots[s][0];
        Field(slot, ItemIndex) = slots[s][1];
        Field(slot, Amount) = slots[s][2];
        Field(slot, Locked) = slots[s][3] != 0;
        Field(slot, Ignore) = slots[s][4] != 0;
        list.Set(int(s), slot);
      }
      Field(bag, Slots) = list;
      Field(bag, SlotCount) = b == 0 ? double(slots.size()) : 0.0;
      bags.Set(b, bag);
    }
    Value inventory = Struct();
    Field(inventory, Bags) = bags;
    Field(inventory, ItemData) = counts;
    Glob(Inventory) = inventory;
  }
  double Coins() { return Field(Field(Glob(Inventory).Get(), ItemData)[40].Get(), Amount).Real(); }
  CInstance* TongueOf(CInstance* p) { return Base_InstanceIdMapFind(Var(p, TongueInst).Int()); }
  // A Pikit standing still on the ground at (px, py).
  CInstance* Standing(double px, double py) {
    // Create may have chosen a hop, which leaves gravity on and an upward speed of 1.5. The state
    // is forced to standing, the vertical motion cleared and y set again, so that the Pikit starts
    // from the same place whichever state was drawn.
    CInstance* p = Create(kPikit, px, py);
    CallAs(p, "Enemy_UpdateState", {2});
    Var(p, GravityStatus) = false;
    Var(p, vz) = 0;
    Var(p, z) = 0;
    CallAs(p, "ObjSetY", {py});
    return p;
  }
  // A Pikit at (100, 100), shooting its tongue at a hero at (hx, hy).
  CInstance* Shooting(double hx, double hy) {
    Var(hero_, x) = hx;
    Var(hero_, y) = hy;
    CInstance* p = Standing(100, 100);
    CallAs(p, "Enemy_UpdateState", {7});
    // 1.5 is the lowest frame at which the Step shoots, so one step is enough to create the
    // tongue.
    Var(p, image_index) = 1.5;
    Steps(p, 1);
    EXPECT_TRUE(Var(p, Shoot).Truthy());
    return p;
  }
  // One frame of the Pikit and its tongue: alarms, Steps, End Steps.
  void Frame(CInstance* p) {
    // Looked up before the Pikit runs, since the Pikit may destroy itself or its tongue during the
    // frame. The result can be null, and a tongue shot in this very frame first moves in the next
    // one.
    CInstance* t = TongueOf(p);
    Frames(p, 1);
    if (t != nullptr && Alive(t)) Frames(t, 1);
    // Both End Steps come after both Steps: the Pikit's places the tongue by this frame's Dist,
    // and the tongue's then runs at its new position.
    if (Alive(p)) { ASSERT_EQ(Run(p, "Step_2"), ""); }
    if (t != nullptr && Alive(t)) { ASSERT_EQ(Run(t, "Step_2"), ""); }
    Room_ApplyActivationChanges(room_.get());
  }
  // A tongue `dist` pixels out from a shooting Pikit at (170, 150) that touches the hero, after
  // its Step: what it took is on its tip.
  CInstance* TongueAfterStep(double dist) {
    CInstance* p = Standing(170, 150);
    CallAs(p, "Enemy_UpdateState", {7});
    CInstance* t = Make(kTongue, 200, 150, "Objs_Upper");
    EXPECT_EQ(Run(t, "Create_0"), "");
    // The tongue is made by hand, without a shot, so the links that ShootTongue would set are set
    // here in both directions.
    Var(t, ParentInst) = p->id;
    Var(t, Dist) = dist;
    Var(p, TongueInst) = t->id;
    // Cleared just before the Step, so the record holds only what the take itself calls.
    EnemyAnswers().calls.clear();
    EXPECT_EQ(Run(t, "Step_0"), "");
    return t;
  }
  // The item the tongue took, or undefined when it took none.
  static Value TakenBy(CInstance* t) { return Var(t, ItemGrabbed).Truthy() ? Var(t, ItemInst).Get() : Value(); }
  // Clears away what the tongue took, the tongue and its Pikit.
  void ClearAway(CInstance* t) {
    if (Var(t, ItemGrabbed).Truthy()) CallScript("instance_destroy", {Var(t, ItemInst).Get()});
    // Read before the tongue is destroyed, as the tongue is what knows its Pikit.
    const Value pikit = Var(t, ParentInst).Get();
    CallScript("instance_destroy", {t->id});
    CallScript("instance_destroy", {pikit});
    Room_ApplyActivationChanges(room_.get());
  }
  // The calls that took something from the hero's bags or purse since the tongue's Step.
  static std::vector<std::string> LeftTheHero() {
    std::vector<std::string> left;
    for (const std::string& call : EnemyAnswers().calls)
      if (call.rfind("ItemSpawn", 0) != 0) left.push_back(call);
    return left;
  }
  // A riding item of class `cls` on the tongue, as a take leaves it.
  CInstance* Riding(CInstance* t, int cls, int index, double amount, double from) {
    // Eight pixels below the tip, the same offset at which a real take spawns its item. Both
    // ItemInst and ItemGrabbed are set because the Pikit drops or swallows an item only when the
    // flag is on and the instance exists.
    CInstance* item = Make(kPickup, Var(t, x).Real(), Var(t, y).Real() + 8, "ObjsHigher_Upper");
    Var(item, Class) = cls;
    Var(item, Index) = index;
    Var(item, Amount) = amount;
    Var(item, From) = from;
    Var(t, ItemInst) = item->id;
    Var(t, ItemGrabbed) = true;
    return item;
  }
};

TEST_F(Pikit, StartsStandingOrHoppingWithItsThiefsDefaults) {
  // Indexed by state number. Create chooses between 2 and 5 at random, and sixteen seeds must show
  // both.
  int seen[6] = {};
  for (int seed = 1; seed <= 16; ++seed) {
    Seed(seed);
    CInstance* p = Create(kPikit, 100, 100);
    EXPECT_EQ(Var(p, Size).Real(), 1);
    EXPECT_EQ(Var(p, Gravity).Real(), -0.1);
    EXPECT_TRUE(Var(p, CheckForWater).Truthy());
    // The sprite's width plus 2, so 16 + 2 here.
    EXPECT_EQ(Var(p, InWaterSprW).Real(), 18);
    EXPECT_EQ(Var(p, JumpSpeed).Real(), 1.5);
    EXPECT_EQ(Var(p, StandPause).Real(), 30);
    EXPECT_FALSE(Var(p, Shoot).Truthy());
    EXPECT_TRUE(Var(p, CanShoot).Truthy());
    EXPECT_EQ(Var(p, CanShootPause).Real(), 45);
    EXPECT_EQ(Var(p, TongueInst).Real(), -4);
    EXPECT_EQ(Var(p, SwallowedItem_Class).Real(), -1);
    EXPECT_EQ(Var(p, SwallowedItem_Index).Real(), -1);
    EXPECT_EQ(Var(p, SwallowedItem_Amount).Real(), 0);
    EXPECT_EQ(CallScript("array_length", {Var(p, SaveVariables).Get()}).Real(), 3);
    EXPECT_TRUE(Var(p, WallCollide_Bounce).Truthy());
    EXPECT_EQ(Var(p, sprite_index).Int(), 248);
    const int state = Var(p, State).Int();
    ++seen[state];
    if (state == 2) {
      const double a0 = Var(p, alarm)[0].Real();
      // The wait before the next hop varies by up to 10 around StandPause, which is 30.
      EXPECT_TRUE(a0 >= 20 && a0 <= 40) << a0;
      EXPECT_EQ(Var(p, alarm)[1].Real(), 45);
    } else {
      ASSERT_EQ(state, 5);
      EXPECT_TRUE(Var(p, GravityStatus).Truthy());
      EXPECT_EQ(Var(p, vz).Real(), 1.5);
      // The hop's direction is random, so only the length of the velocity is compared, with the
      // three speeds Create sets.
      const double speed = std::hypot(Var(p, vx).Real(), Var(p, vy).Real());
      EXPECT_TRUE(speed == 0.75 || speed == 1 || speed == 1.25) << speed;
    }
    CallScript("instance_destroy", {p->id});
  }
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[5], 0);
}

TEST_F(Pikit, AttacksAHeroInRangeOnItsFloorUnlessCapedOrFalling) {
  // The first row attacks; each later row breaks one condition: range, cape, falling, floor, then
  // CanShoot. The range of 32 is measured between the collision boxes, not the origins, which is
  // why a hero 40 pixels away is still within reach and one 60 away is not.
  struct Case {
    double hx;
    bool cape;
    int heroState, heroFloor;
    bool canShoot, attacks;
  } cases[] = {{140, false, 0, 1, true, true},   {160, false, 0, 1, true, false}, {140, true, 0, 1, true, false},
               {140, false, 22, 1, true, false}, {140, false, 0, 0, true, false}, {140, false, 0, 1, false, false}};
  for (const Case& c : cases) {
    Var(hero_, x) = c.hx;
    Var(hero_, y) = 100;
    Var(hero_, Cape) = c.cape;
    Var(hero_, State) = c.heroState;
    Var(hero_, FloorLevel) = c.heroFloor;
    CInstance* p = Create(kPikit, 100, 100);
    CallAs(p, "Enemy_UpdateState", {2});
    Var(p, CanShoot) = c.canShoot;
    Steps(p, 1);
    SCOPED_TRACE(testing::Message() << "hero x=" << c.hx << " cape=" << c.cape << " state=" << c.heroState
                                    << " floor=" << c.heroFloor << " canShoot=" << c.canShoot);
    EXPECT_EQ(Var(p, State).Int(), c.attacks ? 7 : 2);
    if (c.attacks) {
      EXPECT_EQ(Var(p, sprite_index).Int(), 242);
      // The attack has only begun: at frame 0 no tongue is out yet, since the Step waits for frame
      // 1.5.
      EXPECT_EQ(Var(p, image_index).Real(), 0);
      EXPECT_EQ(Var(p, image_speed).Real(), 1);
      // The hop alarm must be off, or it would cut the attack short.
      EXPECT_EQ(Var(p, alarm)[0].Real(), -1);
      EXPECT_EQ(Var(p, alarm)[1].Real(), -1);
    }
    CallScript("instance_destroy", {p->id});
  }
  Var(hero_, Cape) = false;
  Var(hero_, State) = 0;
  Var(hero_, FloorLevel) = 1;
}

// The angle is floor(d / 45 + 0.5) * 45, modulo 360. At 20 degrees that is floor(0.94) = 0, at 23
// degrees floor(1.01) = 1 and so 45, and at 350 degrees floor(8.28) = 8, whose 360 folds to 0.
// Without the modulo, 360 would match none of the tests that choose the mouth offset for a shot to
// the right.
TEST_F(Pikit, ShootsItsTongueAlongTheNearestOfEightDirectionsFromItsMouth) {
  struct Case {
    double hx, hy;  // the aim is 6 pixels above the hero, from the mouth at (100, 95)
    int angle;
    double ox, oy;
  } cases[] = {
      {140, 101 - 40 * std::tan(20 * M_PI / 180), 0, 4, 0},   // 20 degrees up: still right
      {140, 101 - 40 * std::tan(23 * M_PI / 180), 45, 4, -4},  // 23 degrees: up-right
      {100, 40, 90, 0, -4},   {60, 61, 135, -4, -4}, {40, 101, 180, -4, 0},
      {60, 141, 225, -4, 4},  {100, 160, 270, 0, 4}, {140, 141, 315, 4, 4},
      {140, 101 - 40 * std::tan(-10 * M_PI / 180), 0, 4, 0},  // 350 degrees folds to 0
  };
  for (const Case& c : cases) {
    CInstance* p = Shooting(c.hx, c.hy);
    CInstance* t = TongueOf(p);
    ASSERT_NE(t, nullptr);
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(Var(t, Angle).Int(), c.angle);
    EXPECT_EQ(Var(t, OffsetX).Real(), c.ox);
    EXPECT_EQ(Var(t, OffsetY).Real(), c.oy);
    EXPECT_EQ(Var(t, ParentInst).Real(), p->id);
    EXPECT_EQ(Var(t, FloorLevel).Real(), 1);
    // A lower depth is drawn in front, so the tongue covers the Pikit's body.
    EXPECT_EQ(Var(t, depth).Real(), Var(p, depth).Real() - 5);
    EXPECT_EQ(Var(t, layer).Real(), CallScript("layer_get_id", {"Objs_Upper"}).Real());
    EXPECT_EQ(Var(p, image_index).Real(), 1);
    EXPECT_EQ(Var(p, image_speed).Real(), 0);
    // Its End Step puts the root at the mouth and the tip out along the direction.
    Var(t, Dist) = 10;
    ASSERT_EQ(Run(p, "Step_2"), "");
    EXPECT_EQ(Var(t, StartX).Real(), 100 + c.ox);
    EXPECT_EQ(Var(t, StartY).Real(), 95 + c.oy);
    EXPECT_NEAR(Var(t, x).Real(), 100 + c.ox + 10 * std::cos(c.angle * M_PI / 180), 1e-4);
    // Angles turn counter-clockwise while y grows downward, hence the minus. For 45 degrees the
    // tip lies at about (100 + 4 + 7.07, 95 - 4 - 7.07) = (111.07, 83.93).
    EXPECT_NEAR(Var(t, y).Real(), 95 + c.oy - 10 * std::sin(c.angle * M_PI / 180), 1e-4);
    EXPECT_FALSE(Var(t, Hit).Truthy());
    CallScript("instance_destroy", {t->id});
    CallScript("instance_destroy", {p->id});
  }
}

TEST_F(Pikit, TheTongueReachesOutAndBackHandsOverWhatItCarriesAndTheMouthCloses) {
  Var(hero_, Cape) = true;  // no take on the way
  CInstance* p = Shooting(160, 101);
  CInstance* t = TongueOf(p);
  ASSERT_NE(t, nullptr);
  CInstance* item = nullptr;
  std::vector<double> dist;
  int gone = -1;
  for (int frame = 1; frame <= 60 && gone < 0; ++frame) {
    Frame(p);
    if (!Alive(t)) {
      gone = frame;
      break;
    }
    if (frame % 4 == 0) dist.push_back(Var(t, Dist).Real());
    // The item is put on by hand at full reach, so the way back has something to hand over. Its
    // class, index and amount are the three values expected in the swallowed fields below.
    if (frame == 20) item = Riding(t, 40, 2, 5, 15);
  }
  // Sampled every fourth frame, the length changes by 6 a sample: 30 at frame 20, back to 0 at
  // frame 40. It then rests in the mouth until the hand-over.
  EXPECT_EQ(dist, (std::vector<double>{6, 12, 18, 24, 30, 24, 18, 12, 6, 0, 0}));
  EXPECT_EQ(gone, 47);  // the hand-over alarm, armed by the reach alarm before it, counts down that frame
  EXPECT_FALSE(Alive(item));
  EXPECT_EQ(Var(p, SwallowedItem_Class).Real(), 40);
  EXPECT_EQ(Var(p, SwallowedItem_Index).Real(), 2);
  EXPECT_EQ(Var(p, SwallowedItem_Amount).Real(), 5);
  // The mouth closes, and past frame 2.75 it stands again, its next attack 45 steps off.
  Frame(p);
  // The Pikit's Step ran before the tongue vanished in the last frame, so only this one finds
  // Shoot set and no tongue, and starts the animation again. The state stays at 7 because the
  // frame is still below 2.75.
  EXPECT_EQ(Var(p, image_speed).Real(), 1);
  EXPECT_EQ(Var(p, State).Int(), 7);
  Var(p, image_index) = 2.8;
  Frame(p);
  EXPECT_EQ(Var(p, State).Int(), 2);
  EXPECT_FALSE(Var(p, Shoot).Truthy());
  EXPECT_FALSE(Var(p, CanShoot).Truthy());
  // Still the full 45, because the Step arms it after this frame's alarms have counted down.
  EXPECT_EQ(Var(p, alarm)[1].Real(), 45);
  Var(hero_, Cape) = false;
}

TEST_F(Pikit, AKnockBackDropsTheTonguesItemWhereItIsAndAttacksAgainAfter) {
  Var(hero_, Cape) = true;
  CInstance* p = Shooting(160, 101);
  CInstance* t = TongueOf(p);
  // Moves the tip away from the mouth, so that a drop at the item can be told from one at the
  // Pikit. The shot goes straight right: the tip is at 100 + 4 + 24 = 128, 95 and the item 8 below
  // it.
  Var(t, Dist) = 24;
  ASSERT_EQ(Run(p, "Step_2"), "");
  CInstance* item = Riding(t, 40, 3, 10, 7);
  const double ix = Var(item, x).Real(), iy = Var(item, y).Real();
  EnemyAnswers().calls.clear();
  CallAs(p, "Enemy_UpdateState", {10});
  // Two steps of knock-back: the first drops the item while the state is still 10, the second ends
  // it.
  Var(p, KnockBackTime) = 2;
  Steps(p, 1);
  Room_ApplyActivationChanges(room_.get());
  EXPECT_FALSE(Alive(t));
  EXPECT_FALSE(Alive(item));
  ASSERT_EQ(EnemyCallsOf("ItemSpawn"), 1);
  // The 7 is the item's own From, handed on unchanged; only a swallowed item comes out with the
  // Pikit's 15. The 1 after it makes it pop out, then come the floor and false, written as 0.
  EXPECT_EQ(LastEnemyCallOf("ItemSpawn"), "ItemSpawn(40, " + Num(ix) + ", " + Num(iy) + ", 7, 1, 1, 0)");
  // The item on the tongue was destroyed and a new one spawned in its place, so the only pickup
  // left is the dropped one.
  const Value dropped = CallScript("instance_find", {kPickup, 0});
  EXPECT_EQ(Field(dropped, Amount).Real(), 10);
  EXPECT_EQ(Field(dropped, Index).Real(), 3);
  // A coin pickup shows its amount only above 5, and this one holds 10.
  EXPECT_TRUE(Field(dropped, ShowAmount).Truthy());
  // Qualified because GoogleTest's Test class has a private member named Setup, which catches
  // misspelled SetUp overrides and would hide the variable here.
  EXPECT_FALSE(Field(dropped, species_pikit_test::Setup).Truthy());
  EXPECT_FALSE(Field(dropped, Get_ShowDialogue).Truthy());
  // The spawn put it on the higher layer. A drop from the tongue is moved to the Pikit's own
  // layer, unlike a swallowed item, which stays where it was spawned.
  EXPECT_EQ(Field(dropped, layer).Real(), Var(p, layer).Real());
  Steps(p, 1);  // the knock-back ends: a new attack at once
  EXPECT_EQ(Var(p, State).Int(), 7);
  // Shoot has to be off again for the new attack. Were it still on with no tongue about, the Step
  // would take the tongue for returned and close the mouth without shooting.
  EXPECT_FALSE(Var(p, Shoot).Truthy());
  Var(hero_, Cape) = false;
}

TEST_F(Pikit, AStunKeepsTheTongueOutAndTheAttackGoesOnWithIt) {
  Var(hero_, Cape) = true;
  CInstance* p = Shooting(160, 101);
  CInstance* t = TongueOf(p);
  // A stun is not among the states that drop the tongue, unlike knock-back, freezing, burning and
  // stone.
  CallAs(p, "Enemy_UpdateState", {13});
  Var(p, StunCounter) = 3;
  Var(t, alarm)[0] = 2;
  for (int i = 0; i < 2; ++i) Frame(p);
  EXPECT_TRUE(Alive(t));
  EXPECT_EQ(Var(t, alarm)[0].Real(), 2);  // its timers stand while the Pikit is not shooting
  Frame(p);  // the stun ends
  EXPECT_TRUE(Alive(t));
  EXPECT_EQ(Var(p, State).Int(), 7);
  // With the tongue still there, the Step sets the state, sprite and Shoot directly and does not
  // start a new attack, so no second tongue is shot.
  EXPECT_TRUE(Var(p, Shoot).Truthy());
  EXPECT_EQ(Var(p, sprite_index).Int(), 242);
  Var(hero_, Cape) = false;
}

TEST_F(Pikit, ItsDeathLetsOutWhatItSwallowedOrWhatItsTongueHeld) {
  // The amount is shown only for class 40 and only above 5: 12 shows it, 3 does not. Class -1
  // means nothing was swallowed, so without a tongue item nothing is spawned.
  struct Case {
    double swallowed, amount;
    bool tongueItem;
    int spawns;
    bool showAmount;
  } cases[] = {{40, 12, false, 1, true}, {40, 3, false, 1, false}, {9, 1, false, 1, false},
               {-1, 0, true, 1, false},  {-1, 0, false, 0, false}};
  for (const Case& c : cases) {
    CInstance* p = Standing(100, 100);
    Var(p, SwallowedItem_Class) = c.swallowed;
    Var(p, SwallowedItem_Index) = 1;
    Var(p, SwallowedItem_Amount) = c.amount;
    if (c.tongueItem) {
      // The cape keeps the tongue from taking anything itself. It does not prevent the shot,
      // because the Step checks the cape only while standing, and the attack state is forced here.
      Var(hero_, Cape) = true;
      CallAs(p, "Enemy_UpdateState", {7});
      Var(p, image_index) = 1.5;
      Steps(p, 1);
      Riding(TongueOf(p), 5, 0, 1, 15);
      Var(hero_, Cape) = false;
    }
    // It burns up in its parent's Step.
    CallAs(p, "Enemy_UpdateState", {16});
    // The last step of burning, so the inherited Step destroys the Pikit within the single step
    // below.
    Var(p, OnFireCounter) = 1;
    EnemyAnswers().calls.clear();
    Steps(p, 1);
    Room_ApplyActivationChanges(room_.get());
    SCOPED_TRACE(testing::Message() << "swallowed=" << c.swallowed << " tongue=" << c.tongueItem);
    ASSERT_FALSE(Alive(p));
    EXPECT_EQ(EnemyCallsOf("ItemSpawn"), c.spawns);
    EXPECT_EQ(Count(kTongue), 0);
    if (c.spawns == 1) {
      const double cls = c.tongueItem ? 5 : c.swallowed;
      // The tongue's item also comes out at the Pikit's (100, 100) and not at its own place, 8
      // below the tip. The Destroy event runs inside the inherited Step and swallows the item
      // first; the rest of the Pikit's Step then lets it out as a swallowed one. That order also
      // keeps it from being spawned twice.
      EXPECT_EQ(LastEnemyCallOf("ItemSpawn"), "ItemSpawn(" + Num(cls) + ", 100, 100, 15, 1, 1, 0)");
      ASSERT_EQ(Count(kPickup), 1);
      const Value out = CallScript("instance_find", {kPickup, 0});
      EXPECT_EQ(Field(out, Amount).Real(), c.tongueItem ? 1 : c.amount);
      EXPECT_EQ(Field(out, Index).Real(), c.tongueItem ? 0 : 1);
      if (cls == 40) { EXPECT_EQ(Field(out, ShowAmount).Truthy(), c.showAmount); }
      CallScript("instance_destroy", {out});
      Room_ApplyActivationChanges(room_.get());
    }
  }
}

TEST_F(Pikit, TheTongueTakesFromTheBagsOrThePurseNeverMoreThanTheHeroHas) {
  // What a take leaves: the item on the tongue (its class and amount), what left the hero's bags,
  // and his coins after.
  struct Take {
    double cls, amount;
    std::vector<std::string> calls;
    double coinsLeft;
  };
  // The class decides how an item leaves the hero: classes 9 and 12 are deleted by index, 7 by
  // class, bombs and arrows by adding -1 at the place found, and coins straight from the purse.
  // Empty, locked and ignored slots are passed over, as are classes 24 and 44 although they share
  // kind 2 with the tool 7, so winning the draw for the bag does not help when no slot fits.
  struct Case {
    const char* what;
    double coins, bombs, arrows;
    std::vector<std::vector<double>> slots;
    bool bagFirst;             // the 0.4 draw
    std::optional<Take> take;  // none: it takes nothing
  } cases[] = {
      {"only bag items: the bag", 0, 0, 0, {{9, 2, 1, 0, 0}}, false, Take{9, 1, {"Inventory_DeleteItemIndex(9, 2)"}, 0}},
      {"a kind-2 tool", 0, 0, 0, {{7, 0, 1, 0, 0}}, false, Take{7, 1, {"Inventory_DeleteItemClass(7)"}, 0}},
      {"a whole stack", 0, 0, 0, {{12, 1, 6, 0, 0}}, false, Take{12, 6, {"Inventory_DeleteItemIndex(12, 1)"}, 0}},
      {"bag and purse, draw lost: the purse", 3, 0, 0, {{9, 2, 1, 0, 0}}, false, Take{40, 1, {"Rupee_Init(1)"}, 2}},
      {"bag and purse, draw won: the bag", 3, 0, 0, {{9, 2, 1, 0, 0}}, true,
       Take{9, 1, {"Inventory_DeleteItemIndex(9, 2)"}, 3}},
      {"unfit slots: the purse", 0, 2, 0, {{-1, 0, 0, 0, 0}, {24, 0, 1, 0, 0}, {9, 0, 1, 1, 0}, {9, 0, 1, 0, 1}}, true,
       Take{5, 1, {"Inventory_FindItem(5, 0)", "Inventory_Add(5, 0, -1, [2, 3])"}, 0}},
      {"arrows", 0, 0, 1, {}, false, Take{1, 1, {"Inventory_FindItem(1)", "Inventory_Add(1, 0, -1, [2, 3])"}, 0}},
      {"nothing at all", 0, 0, 0, {{44, 0, 1, 0, 0}}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hero(c.coins, c.bombs, c.arrows, c.slots);
    // Fixes the draw between bag and purse, so the result does not depend on a seed. It matters
    // only when both have something to take.
    EnemyAnswers().prob = c.bagFirst;
    // 20 is the shortest length at which a take is expected; a test below shows 19 taking nothing.
    CInstance* t = TongueAfterStep(20);
    const Value item = TakenBy(t);
    if (!c.take) {
      EXPECT_TRUE(item.IsUndefined());
      EXPECT_EQ(EnemyCallsOf("ItemSpawn"), 0);
    } else {
      ASSERT_FALSE(item.IsUndefined());
      EXPECT_EQ(Field(item, Class).Real(), c.take->cls);
      EXPECT_EQ(Field(item, Amount).Real(), c.take->amount);
      // Spawned 8 below the tip at (200, 150). The 0 after the source 15 replaces the pop-out
      // value 1, since this item rides on the tongue.
      EXPECT_EQ(LastEnemyCallOf("ItemSpawn"), "ItemSpawn(" + Num(c.take->cls) + ", 200, 158, 15, 0, 1, 0)");
      EXPECT_FALSE(Field(item, ShowShadow).Truthy());
      // While it rides, the hero must not pick it up again by touching it.
      EXPECT_FALSE(Field(item, Get_WhenTavinCollides).Truthy());
      EXPECT_EQ(LeftTheHero(), c.take->calls);
      EXPECT_EQ(Coins(), c.take->coinsLeft);
    }
    ClearAway(t);
  }
  EnemyAnswers().prob = false;
  // A hero with coins, bombs and arrows may lose any of the three, and never more coins than he has.
  std::set<double> taken;
  for (int seed = 1; seed <= 24; ++seed) {
    Seed(seed);
    Hero(50, 2, 9, {});
    CInstance* t = TongueAfterStep(20);
    const Value item = TakenBy(t);
    ASSERT_FALSE(item.IsUndefined());
    const double cls = Field(item, Class).Real(), amount = Field(item, Amount).Real();
    taken.insert(cls);
    EXPECT_GE(amount, 1);
    // Coins left plus coins taken must be 50. When a bomb or an arrow was taken, the purse must
    // still hold all 50.
    EXPECT_EQ(Coins() + (cls == 40 ? amount : 0), 50) << cls;
    ClearAway(t);
  }
  // Arrows, bombs and coins must each turn up at least once over the 24 seeds.
  EXPECT_EQ(taken, (std::set<double>{1, 5, 40}));
}

TEST_F(Pikit, ACoinOrArrowTakeLargerThanThePurseFallsBackToOne) {
  // The purse holds 3 coins. An amount larger than that falls back to 1 and is not cut down to 3,
  // so over forty seeds the set may contain nothing but 1.
  std::set<double> coinAmounts;
  for (int seed = 1; seed <= 40; ++seed) {
    Seed(seed);
    Hero(3, 0, 0, {});
    CInstance* p = Standing(170, 150);
    CallAs(p, "Enemy_UpdateState", {7});
    CInstance* t = Make(kTongue, 200, 150, "Objs_Upper");
    ASSERT_EQ(Run(t, "Create_0"), "");
    Var(t, ParentInst) = p->id;
    Var(t, Dist) = 24;
    ASSERT_EQ(Run(t, "Step_0"), "");
    coinAmounts.insert(Field(Var(t, ItemInst).Get(), Amount).Real());
    CallScript("instance_destroy", {Var(t, ItemInst).Get()});
    CallScript("instance_destroy", {t->id});
    CallScript("instance_destroy", {p->id});
    Room_ApplyActivationChanges(room_.get());
  }
  EXPECT_EQ(coinAmounts, (std::set<double>{1}));
}

TEST_F(Pikit, TheTongueTakesNothingShortOfItsReachOrFromAnUntouchableHero) {
  // With 20 coins in the purse there is always something to take, so an empty record can only come
  // from the condition under test.
  Hero(20, 0, 0, {});
  struct Case {
    // Each row breaks one condition: a length of 19 is one short, the others reach 24 but meet an
    // invincible, caped or falling hero, or a tongue that already carries something.
    double dist;
    bool invincible, cape, grabbed;
    int heroState;
  } cases[] = {{19, false, false, false, 0}, {24, true, false, false, 0}, {24, false, true, false, 0},
               {24, false, false, true, 0},  {24, false, false, false, 22}};
  for (const Case& c : cases) {
    CInstance* p = Standing(170, 150);
    CallAs(p, "Enemy_UpdateState", {7});
    CInstance* t = Make(kTongue, 200, 150, "Objs_Upper");
    ASSERT_EQ(Run(t, "Create_0"), "");
    Var(t, ParentInst) = p->id;
    Var(t, Dist) = c.dist;
    Var(t, ItemGrabbed) = c.grabbed;
    Var(hero_, Invincible) = c.invincible;
    Var(hero_, Cape) = c.cape;
    Var(hero_, State) = c.heroState;
    EnemyAnswers().calls.clear();
    ASSERT_EQ(Run(t, "Step_0"), "");
    EXPECT_EQ(EnemyCallsOf("ItemSpawn"), 0) << c.dist << c.invincible << c.cape << c.grabbed << c.heroState;
    CallScript("instance_destroy", {t->id});
    CallScript("instance_destroy", {p->id});
  }
  Var(hero_, Invincible) = false;
  Var(hero_, Cape) = false;
  Var(hero_, State) = 0;
}

TEST_F(Pikit, TheTongueGoesWithItsPikitAndIsDrawnAsFourPiecesAndATip) {
  CInstance* p = Create(kPikit, 100, 100);
  CInstance* t = Make(kTongue, 130, 95, "Objs_Upper");
  ASSERT_EQ(Run(t, "Create_0"), "");
  // Linked one way only: the Pikit's TongueInst stays -4. Its own events therefore leave this
  // tongue alone, also when the Pikit is destroyed further down.
  Var(t, ParentInst) = p->id;
  Var(p, KnockBackColorFrame) = 3;
  CallAs(p, "Enemy_UpdateState", {10});
  ASSERT_EQ(Run(t, "Step_2"), "");  // it copies the Pikit's tint
  EXPECT_EQ(Var(t, State).Int(), 10);
  EXPECT_EQ(Var(t, KnockBackColorFrame).Int(), 3);
  ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins({"draw_sprite", "shader_reset"}));
  // Four pieces run from the root, 8 pixels apart on a straight shot and 6 on each axis on a
  // diagonal. Sprite 244 serves both 135 and 315 degrees, which lie along the same slanted line,
  // while 45 degrees has its own.
  struct Case {
    int angle;
    const char* pieces[4];
  } cases[] = {
      {0, {"draw_sprite(246, 0, 100, 95)", "draw_sprite(246, 0, 108, 95)", "draw_sprite(246, 0, 116, 95)",
           "draw_sprite(246, 0, 124, 95)"}},
      {90, {"draw_sprite(247, 0, 100, 95)", "draw_sprite(247, 0, 100, 87)", "draw_sprite(247, 0, 100, 79)",
            "draw_sprite(247, 0, 100, 71)"}},
      {45, {"draw_sprite(245, 0, 100, 95)", "draw_sprite(245, 0, 106, 89)", "draw_sprite(245, 0, 112, 83)",
            "draw_sprite(245, 0, 118, 77)"}},
      {135, {"draw_sprite(244, 0, 100, 95)", "draw_sprite(244, 0, 94, 89)", "draw_sprite(244, 0, 88, 83)",
             "draw_sprite(244, 0, 82, 77)"}},
      {315, {"draw_sprite(244, 0, 100, 95)", "draw_sprite(244, 0, 106, 101)", "draw_sprite(244, 0, 112, 107)",
             "draw_sprite(244, 0, 118, 113)"}},
  };
  for (const Case& c : cases) {
    Var(t, Angle) = c.angle;
    Var(t, Dist) = 30;
    Var(t, StartX) = 100;
    Var(t, StartY) = 95;
    test::Recorder().calls.clear();
    ASSERT_EQ(Run(t, "Draw_0"), "");
    std::vector<std::string> expected(c.pieces, c.pieces + 4);
    // The tip is drawn last, over the pieces, at the tongue's own position. That stays at (130,
    // 95) in each case because the Pikit's End Step, which would move it, is not run here.
    expected.push_back("draw_sprite(" + Num(Var(t, sprite_index).Get()) + ", 0, 130, 95)");
    expected.push_back("shader_reset()");
    EXPECT_EQ(test::Recorder().calls, expected) << c.angle;
  }
  Glob(TavinDead) = true;
  test::Recorder().calls.clear();
  ASSERT_EQ(Run(t, "Draw_0"), "");
  // With the hero dead the Draw event leaves before its first call, so not even the shader reset
  // is recorded.
  EXPECT_TRUE(test::Recorder().calls.empty());
  Glob(TavinDead) = false;
  test::RestoreBuiltins();
  // Without its Pikit it removes itself; back in the mouth it hands over nothing to a Pikit gone.
  CInstance* alone = Make(kTongue, 130, 95, "Objs_Upper");
  ASSERT_EQ(Run(alone, "Create_0"), "");
  Var(alone, ParentInst) = p->id;
  CallScript("instance_destroy", {p->id});
  Room_ApplyActivationChanges(room_.get());
  // The hand-over event with the Pikit already gone: the tongue must only remove itself and not
  // write to its former owner.
  ASSERT_EQ(Run(alone, "Alarm_1"), "");
  EXPECT_FALSE(Alive(alone));
  ASSERT_EQ(Run(t, "Step_0"), "");
  EXPECT_FALSE(Alive(t));
}

}  // namespace bw::game::species_pikit_test
