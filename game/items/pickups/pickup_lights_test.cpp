// The crystal's pulsing light in the hero's room and the star's flickering light by frame: their
// colours and radii step by step, where they stay, and their removal.

#include <cmath>

#include "tests/fixtures/game/items/pickups/pickup_test_world.h"

namespace bw::game::pickup_lights_test {

using pickup_test::Answer;
using pickup_test::Called;
using pickup_test::Calls;
using pickup_test::CallsOf;

// The fixture adds readers for the recorded calls on top of PickupWorld. Each test clears the log
// before a step, so what these readers return belongs to that step alone.
class PickupLights : public pickup_test::PickupWorld {
 protected:
  // The last call of the fake `name`.
  static std::string Last(const std::string& name) {
    // Searching from the back gives the newest call. The "(" in the prefix keeps a name from
    // matching a longer one that begins the same way, and a name that was not called gives "".
    for (auto it = Calls().rbegin(); it != Calls().rend(); ++it)
      if (it->rfind(name + "(", 0) == 0) return *it;
    return "";
  }
  // Builds the same text that Text gives a three-element array, so a colour compares as a string
  // at %g's six significant digits and floating-point noise in the sums drops out.
  static std::string Colour(double r, double g, double b) {
    return "[" + pickup_test::Text(r) + ", " + pickup_test::Text(g) + ", " + pickup_test::Text(b) + "]";
  }
  inline static BW_BUILTIN_VAR(image_index);
  inline static BW_VAR(T);
};

TEST_F(PickupLights, TheCrystalsLightPulsesInTheHerosRoom) {
  Make(218, 900, 900);
  CInstance* c = Pickup(172, 100, 60, 23);
  EXPECT_TRUE(Called("Lighting_CreateLight(3, 100, 60, 0.6, [0.3, 0.3, 1.3])")) << Calls().front();
  // Sixty-one steps carry the angle past its wrap: step 60 gives 360 % 360 = 0 and step 61 gives 6
  // again.
  for (int s = 1; s <= 61; ++s) {
    Calls().clear();
    Step(c);
    const double t = double((6 * s) % 360);
    EXPECT_EQ(Num(c, T), t);
    // The sine comes from the runner's own dsin, in degrees. At step 15 the angle is 90, so the
    // expected colour is [0.4, 0.4, 1.6].
    const double sn = CallScript("dsin", {t}).Real();
    EXPECT_EQ(Last("Lighting_UpdateLight_Pos"), "Lighting_UpdateLight_Pos(3, 5, 100, 56)");
    EXPECT_EQ(Last("Lighting_UpdateLight_RGB"),
              "Lighting_UpdateLight_RGB(3, 5, " + Colour(0.3 + sn * 0.1, 0.3 + sn * 0.1, 1.3 + sn * 0.3) + ")")
        << "step " << s;
  }
  Calls().clear();
  // Event 12 is CleanUp; the star below gives up its light in Destroy, event 1.
  Event(c, 12, 0);
  EXPECT_TRUE(Called("Lighting_DestroyLight(3, 5)"));
}

TEST_F(PickupLights, TheStarsLightFollowsItsFrameAndStaysPut) {
  const double colours[8][3] = {{1.0, 0.8, 0.2}, {1.1, 0.9, 0.3}, {1.2, 1.0, 0.4}, {1.1, 0.9, 0.3},
                                {1.0, 0.8, 0.2}, {0.9, 0.7, 0.1}, {0.8, 0.6, 0},   {0.9, 0.7, 0.1}};
  const double radii[8] = {0.5, 0.51, 0.52, 0.51, 0.5, 0.49, 0.48, 0.449};
  Answer().lightIndex = -1;  // a full light table: the calls still go out and do nothing
  CInstance* star = Pickup(206, 100, 60, 23, 1);
  // The light is centred on the 16 x 16 box, whose origin is its top left corner: 100 + 8 and 60 +
  // 8.
  EXPECT_TRUE(Called("Lighting_CreateLight(3, 108, 68, 0.5, [1, 0.8, 0.2])")) << Calls().back();
  for (int f = 0; f < 8; ++f) {
    Calls().clear();
    // The fraction proves that the frame is rounded down: 7.6 has to read entry 7, while rounding
    // to nearest would ask for entry 8, past the end of both tables.
    Var(star, image_index) = f + 0.6;
    Step(star);
    EXPECT_EQ(Last("Lighting_UpdateLight_RGB"),
              "Lighting_UpdateLight_RGB(3, -1, " + Colour(colours[f][0], colours[f][1], colours[f][2]) + ")");
    EXPECT_EQ(Last("Lighting_UpdateLight_Radius"), "Lighting_UpdateLight_Radius(3, -1, " + pickup_test::Text(radii[f]) + ")");
    EXPECT_EQ(CallsOf("Lighting_UpdateLight_Pos"), 0) << "the light stays where the star appeared";
  }
  Event(star, 1, 0);
  EXPECT_TRUE(Called("Lighting_DestroyLight(3, -1)"));
}

}  // namespace bw::game::pickup_lights_test
