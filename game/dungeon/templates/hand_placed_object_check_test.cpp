// The room template file's check of its hand-placed objects: each object the pass could not
// place is refused with one fault naming the template and the object; placeable ones pass.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/game/dungeon/handlers/hand_placed_test_world.h"

namespace bw::game::hand_placed_object_check_test {

// Runs RoomTemplates_CheckHandPlaced over small template files built as JSON text and compares the
// fault it returns. Each table row gives one object, the class and subclass of the template
// holding it, and the interiors a house may refer to. The row's parts are joined into a ten-class
// file, parsed and checked, and the answer is matched against the row's expected text. Rows share
// no file, so each one stands alone.
class HandPlacedCheck : public test::HandPlacedWorld {
 protected:
  // A file of ten classes with one template holding `objs` at (cls, sub), and the interiors
  // (JSON objects) in class 4 or 5, subclass 1.
  static std::string File(int cls, int sub, const std::string& objs, const std::string& interiors4 = "",
                          const std::string& interiors5 = "") {
    std::string text = "[";
    for (int k = 0; k < 10; ++k) {
      text += k ? ",[" : "[";
      // Classes 4 and 5 get at least two subclasses because house interiors are looked up in
      // subclass 1. With cls 9 and sub 1, class 9 gets two lists, the first empty, and classes 0
      // to 3 stay empty.
      const int subs = std::max(cls == k ? sub + 1 : 0, k == 4 || k == 5 ? 2 : 0);
      for (int s = 0; s < subs; ++s) {
        text += s ? ",[" : "[";
        if (k == cls && s == sub) text += R"({"name":"Hall","Objs":[)" + objs + "]}";
        // The comma is needed only when the tested template already sits in this same list;
        // otherwise the interiors open it.
        if (k == 4 && s == 1 && !interiors4.empty()) text += (k == cls && s == sub ? "," : "") + interiors4;
        if (k == 5 && s == 1 && !interiors5.empty()) text += (k == cls && s == sub ? "," : "") + interiors5;
        text += "]";
      }
      text += "]";
    }
    return text + "]";
  }
  static std::string Check(const std::string& file) {
    return CallScript("RoomTemplates_CheckHandPlaced", {Parse(file), "data_r"}).Text();
  }
  static std::string Interior(int id, int gx, int gy) {
    // An interior has no "Objs", so the check passes over it as a template and reads it only when
    // a house asks for its id.
    return R"({"id":)" + std::to_string(id) + R"(,"properties":[{"name":"House_MapGridX","value":)" +
           std::to_string(gx) + R"(},{"name":"House_MapGridY","value":)" + std::to_string(gy) + "}]}";
  }
};

TEST_F(HandPlacedCheck, AnObjectThePassCannotPlaceIsRefusedNamingTemplateAndObject) {
  const std::string house7 = Prop("House", "7");
  // Sizes are cut to whole 16-pixel cells: 84 x 88 gives 5 x 5 and passes, while 48 x 48 gives 3 x
  // 3, which has no layout. Grid cells run from 0 to 7, so an interior at 8, 2 is refused. Where
  // two interiors share id 7, the first alone decides, hence the pair tried in both orders.
  const struct {
    int cls, sub;
    std::string obj, interiors4, interiors5;
    std::string fault;  // "" when the file passes
  } cases[] = {
      {4, 0, Obj(34, 0, 0, 16, 16), "", "", ""},
      {4, 0, R"({"gid":34,"x":0,"y":0,"width":16,"height":16,"properties":[]})", "", "", "member Objs[0] has no rotation"},
      {3, 0, R"({"gid":34,"x":0,"y":0,"width":16,"height":16,"rotation":0})", "", "", "member Objs[0] has no properties"},
      {4, 0, R"({"x":0,"width":16,"height":16,"rotation":0,"properties":[]})", "", "", "member Objs[0] has no y"},
      {4, 0, Obj(41, 0, 0, 32, 32, "", R"("type":"")"), "", "", ""},
      {4, 0, Obj(41, 0, 0, 32, 32, "", R"("type":"2")"), "", "", ""},
      {4, 0, Obj(41, 0, 0, 32, 32, "", R"("type":"big")"), "", "", "member Objs[0] (gid 41).type is not the text"},
      {4, 0, Obj(209, 0, 0, 16, 16, "", R"("name":"Villager_Elder")"), "", "", ""},
      {4, 0, Obj(209, 0, 0, 16, 16, "", R"("name":"x","type":"OldLady")"), "", "", ""},
      {4, 0, Obj(209, 0, 0, 16, 16, "", R"("name":"Stranger")"), "", "", "no object \"oStranger\""},
      {4, 0, Obj(209, 0, 0, 16, 16, "", R"("name":"Potions","type":"ShopKeeper")"), "", "", "no sprite \"sShopKeeper_Potions\""},
      {4, 0, Obj(209, 0, 0, 16, 16), "", "", "(gid 209).name is not a text"},
      {4, 0, Obj(214, 0, 0, 80, 80, house7), Interior(7, 3, 2), "", ""},
      {4, 0, Obj(214, 0, 0, 80, 80, house7), "", Interior(7, 3, 2), "(gid 214).properties.House names no interior"},
      {4, 0, Obj(94, 0, 0, 96, 80, house7), "", Interior(7, 3, 2), ""},
      {4, 0, Obj(94, 0, 0, 96, 80, house7), Interior(7, 8, 2), "", "names no interior"},
      {4, 0, Obj(94, 0, 0, 96, 80, house7), Interior(7, 3, 2) + "," + Interior(7, 9, 9), "", ""},
      {4, 0, Obj(94, 0, 0, 96, 80, house7), Interior(7, 9, 9) + "," + Interior(7, 3, 2), "", "names no interior"},
      {4, 0, Obj(94, 0, 0, 96, 80), Interior(7, 3, 2), "", "names no interior"},
      {4, 0, Obj(86, 0, 0, 16, 16), "", "", ""},
      {4, 0, Obj(87, 0, 0, 84, 88), "", "", ""},
      {4, 0, Obj(88, 0, 0, 48, 112), "", "", ""},
      {4, 0, Obj(88, 0, 0, 48, 48), "", "", "(gid 88) is 3 x 3 coin cells"},
      {4, 0, Obj(262, 0, 0, 24, 24), "", "", ""},
      {9, 1, Obj(314, 0, 0, 24, 24), "", "", "(gid 314) is a pond in a start room of level 0"},
  };
  for (const auto& c : cases) {
    const std::string fault = Check(File(c.cls, c.sub, c.obj, c.interiors4, c.interiors5));
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "") << c.obj;
    } else {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << c.obj << "\n" << fault;
      // Hall is written first in its list, so its index is 0 even when interiors follow it.
      const std::string where = "data_r: class " + std::to_string(c.cls) + ", subclass " + std::to_string(c.sub) +
                                ", template 0 (\"Hall\"): member Objs[0]";
      // Searching backwards from position 0 can match only at the start, so this demands the
      // location as a prefix, whereas the row's text may lie anywhere.
      EXPECT_EQ(fault.rfind(where, 0), 0u) << fault;
    }
  }
}

}  // namespace bw::game::hand_placed_object_check_test
