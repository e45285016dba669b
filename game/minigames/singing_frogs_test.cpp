// The singing frogs: a request accepted in the frogs' step sings one song of seven steps, five
// frames each, with the frog's note at the second step and the singing frog drawn at the frame
// of its step; a request naming no frog of the row (either side of it) ends after one step
// without a note.

#include "tests/fixtures/game/minigames/minigame_test_world.h"

namespace bw::game::singing_frogs_test {

using namespace asset;

BW_VAR(Index);
BW_VAR(PlayNoteInit);
BW_VAR(PlayNote);
BW_VAR(NoteFrame);

class SingingFrogs : public test::MinigameWorld {
 protected:
  std::vector<TestObject> ExtraObjects() const override {
    return {{oSimonFrogs, "oSimonFrogs", sSimonFrogs_Mask, -1, {{0, 0}, {2, 0}, {3, 0}, {8, 0}}, true}};
  }
  std::vector<TestSprite> ExtraSprites() const override { return {{sSimonFrogs_Mask, 1, 1, 1}}; }
  void SetUp() override {
    MinigameWorld::SetUp();
    frogs_ = Inst(Create(40, 20, "Objs_Upper", oSimonFrogs));
    ASSERT_NE(frogs_, nullptr);
  }
  void Ask(int index) {
    Var(frogs_, Index) = index;
    Var(frogs_, PlayNoteInit) = true;
  }
  // The frog sprite's frame drawn for each of the four frogs.
  std::vector<std::string> FrogFrames() {
    Recorder().calls.clear();
    Event(frogs_, 8, 0);
    std::vector<std::string> frames;
    const std::string head = "draw_sprite(" + std::to_string(sSimonFrogs_Frog) + ", ";
    for (const std::string& c : Recorder().Of("draw_sprite"))
      if (c.rfind(head, 0) == 0) frames.push_back(c.substr(head.size(), c.find(',', head.size()) - head.size()));
    return frames;
  }

  CInstance* frogs_ = nullptr;
};

TEST_F(SingingFrogs, ASongRunsSevenStepsWithTheNoteAtTheSecond) {
  Ask(2);
  Frame();  // the request accepted
  EXPECT_TRUE(Var(frogs_, PlayNote).Truthy());
  EXPECT_FALSE(Var(frogs_, PlayNoteInit).Truthy());
  const struct {
    int after;
    double step;
    const char* frame;
    bool sings;
  } timeline[] = {{5, 1, "1", true}, {10, 2, "2", true}, {25, 5, "2", true}, {30, 6, "1", true}, {35, 0, "0", false}};
  int at = 0;
  std::vector<std::string> notes;
  for (const auto& t : timeline) {
    for (; at < t.after; ++at) {
      Recorder().calls.clear();
      Frame();
      for (const std::string& n : Recorder().Of("audio_play_sound")) notes.push_back(std::to_string(at + 1) + " " + n);
    }
    EXPECT_EQ(Var(frogs_, NoteFrame).Real(), t.step) << t.after;
    EXPECT_EQ(Var(frogs_, PlayNote).Truthy(), t.sings) << t.after;
    EXPECT_EQ(FrogFrames(), (std::vector<std::string>{"0", "0", t.frame, "0"})) << t.after;
  }
  EXPECT_EQ(notes, std::vector<std::string>{"10 audio_play_sound(163, 1, 0)"});
  EXPECT_EQ(Var(frogs_, Index).Real(), -1);
  // The next request is taken.
  Ask(0);
  Frame();
  EXPECT_TRUE(Var(frogs_, PlayNote).Truthy());
}

TEST_F(SingingFrogs, ARequestNamingNoFrogEndsWithoutANote) {
  for (int index : {-1, 4, 5}) {
    Ask(index);
    Frame();
    Frames(5);
    EXPECT_FALSE(Var(frogs_, PlayNote).Truthy()) << index;
    EXPECT_EQ(Var(frogs_, Index).Real(), -1);
    EXPECT_EQ(Var(frogs_, NoteFrame).Real(), 0);
    Frames(20);
    EXPECT_TRUE(Recorder().Of("audio_play_sound").empty()) << index;
  }
}

}  // namespace bw::game::singing_frogs_test
