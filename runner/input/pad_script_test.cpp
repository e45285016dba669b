/*
 * Checks the script parser alone, without plugging in any pad: a good script must come out sorted
 * and complete, and a bad one must give the exact fault with its line number and no commands.
 */
#include "runner/input/pad_script.h"

#include <gtest/gtest.h>

namespace bw::pad_script_test {

TEST(PadScript, CommandsAreReadInStepOrderAndABrokenLineRefusesTheScript) {
  std::vector<PadCommand> commands;
  std::string error;
  // The script mixes in a comment, a blank line, a carriage return and outer spaces. Its attach
  // for step 1 is written after a step 3 command, yet must come first.
  ASSERT_TRUE(Input_PadScriptParse("# pads\n\n"
                              "3 button p 2 1\r\n"
                              "  1 attach p 1234 5678 3 8 1 Fixture Pad  \n"
                              "3 axis p 1 -0.5\n"
                              "4 hat p 0 8\n"
                              "9 detach p\n",
                              &commands, &error))
      << error;
  // Stops the test here on a wrong count, since the checks below index the list.
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[0].kind, PadCommand::Kind::Attach);
  EXPECT_EQ(commands[0].desc.vendor, 0x1234);
  EXPECT_EQ(commands[0].desc.product, 0x5678);
  EXPECT_EQ(commands[0].desc.buttons, 8);
  EXPECT_EQ(commands[0].desc.name, "Fixture Pad");
  EXPECT_EQ(commands[1].kind, PadCommand::Kind::Button);  // step 3 in the order written
  EXPECT_EQ(commands[2].kind, PadCommand::Kind::Axis);
  EXPECT_EQ(commands[2].value, -0.5);
  EXPECT_EQ(commands[3].value, 8);
  EXPECT_EQ(commands[4].step, 9);

  // Several entries sit just past a limit: button index 128 where 127 is the last, hat value 16
  // after 15, and a five-digit vendor.
  const struct {
    const char* line;
    const char* fault;
  } kBroken[] = {
      {"x button p 1 1", "line 2: the step is not a whole number from 1"},
      {"0 button p 1 1", "line 2: the step is not a whole number from 1"},
      {"1 button p", "line 2: a control command takes the pad, an index and a value"},
      {"1 button p 1 2", "line 2: a button is 0 or 1"},
      {"1 button p 128 1", "line 2: the button index is out of range"},
      {"1 axis p 0 1.5", "line 2: an axis is a number from -1 to 1"},
      {"1 axis p 0 nan", "line 2: an axis is a number from -1 to 1"},
      {"1 hat p 0 16", "line 2: a hat is direction bits from 0 to 15"},
      {"1 attach p 12345 1 1 1 1 Pad", "line 2: vendor and product are 1 to 4 hexadecimal digits"},
      {"1 attach p 1 1 99 1 1 Pad", "line 2: the counts are out of range"},
      {"1 attach p 1 1 1 1 1", "line 2: the name is missing or too long"},
      {"1 attach p 1 1 1", "line 2: attach needs vendor, product, axes, buttons, hats and a name"},
      {"1 detach p now", "line 2: detach takes only the pad"},
      {"1 press p 1 1", "line 2: unknown command"},
      {"99999999999 button p 1 1", "line 2: the step is not a whole number from 1"},
  };
  for (const auto& c : kBroken) {
    commands.assign(1, PadCommand{});
    EXPECT_FALSE(Input_PadScriptParse(std::string("1 detach q\n") + c.line, &commands, &error)) << c.line;
    EXPECT_EQ(error, c.fault) << c.line;
    EXPECT_TRUE(commands.empty());
  }
  // A zero byte after good lines: nothing of the script is kept.
  const std::string zero("1 button p 1 1\n3 button p\0 1 1\n", 31);
  // The text's length is given as 31 (15 bytes for the first line, 16 for the second) because
  // building the string from the bare literal would end it at the zero byte.
  EXPECT_FALSE(Input_PadScriptParse(zero, &commands, &error));
  EXPECT_EQ(error, "line 2: a zero byte");
  EXPECT_TRUE(commands.empty());
}

}  // namespace bw::pad_script_test
