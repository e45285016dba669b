/*
 * Feeds whole command lines to the parser and checks what it leaves behind: the process-wide
 * switches, the game file name and the argument table that the parameter built-ins read. That
 * state outlives a parse, so the fixture resets switches and file name before each test, and some
 * tests parse twice to see what carries over. The second fixture calls the answer given before
 * start, with temporary files as output streams.
 */
#include "runner/base/command_line.h"
#include "runner/base/command_line_help.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "runner/io/argument_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/io/file_builtins.h"

namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bw::Base_GameFileSet(nullptr);
    bw::Base_Switches() = bw::RunnerSwitches();
  }
  void TearDown() override { bw::Base_GameFileSet(nullptr); }
};

TEST_F(CommandLineTest, QuotedGamePathKeepsSpacesAndBlocksLaterDebug) {
  // The quotes go and the blank stays. -debug is ignored because it follows -game; the next test
  // puts it first and gets it.
  bw::CommandLine_Parse("prog -game \"/tmp/my game/data.win\" -debug");
  ASSERT_NE(g_pGameFileName, nullptr);
  EXPECT_STREQ(g_pGameFileName, "/tmp/my game/data.win");
  EXPECT_FALSE(bw::Base_Switches().debug);
}

TEST_F(CommandLineTest, DebugBeforeGameTurnsDebugOn) {
  bw::CommandLine_Parse("prog -debug -game x.win");
  EXPECT_TRUE(bw::Base_Switches().debug);
  EXPECT_EQ(bw::Base_Switches().debugOutputFlags, 0x40000002u);
  EXPECT_EQ(bw::Base_Switches().debugOverlayFlags, 0x40000002u);
}

TEST_F(CommandLineTest, MonitorChoices) {
  struct Case {
    const char* line;
    // Mode 2 is span, 0 is main and 1 is a numbered monitor. The words are case-sensitive: Span
    // matches neither, so it is taken as a number and gives mode 1 with index 0.
    int mode;
    int index;
  } cases[] = {{"p -monitor span", 2, 0}, {"p -monitor main", 0, 0},
               {"p -monitor 3", 1, 3},    {"p -monitor Span", 1, 0}};
  for (const Case& c : cases) {
    // SetUp runs once per test, not per row, so each row needs its own reset to keep the row
    // before from supplying its result.
    bw::Base_Switches() = bw::RunnerSwitches();
    bw::CommandLine_Parse(c.line);
    EXPECT_EQ(bw::Base_Switches().monitorMode, c.mode) << c.line;
    EXPECT_EQ(bw::Base_Switches().monitorIndex, c.index) << c.line;
  }
}

TEST_F(CommandLineTest, DebuggerPortMustBeAPort) {
  const struct {
    const char* line;
    // 0 means that no port was asked for, so the accepted range is 1 to 65535. An explicit 0,
    // 65536, trailing letters as in 12ab and a missing number are all refused.
    int port;  // -1: refused
  } cases[] = {{"p", 0}, {"p -debugger 6502", 6502}, {"p -debugger 65535", 65535}, {"p -debugger 0", -1},
               {"p -debugger 65536", -1}, {"p -debugger 12ab", -1}, {"p -debugger", -1}};
  for (const auto& c : cases) {
    bw::Base_Switches() = bw::RunnerSwitches();
    bw::CommandLine_Parse(c.line);
    EXPECT_EQ(bw::Base_Switches().debuggerPort, c.port) << c.line;
  }
}

TEST_F(CommandLineTest, ArgumentsAreTakenWhateverTheyLookLike) {
  // -profiledump takes two words, a file and a frame count, without looking at them: -noaudio
  // becomes the file name, so audio stays on, and 25x is read up to its first letter as 25.
  bw::CommandLine_Parse("p -profiledump -noaudio 25x -output");
  EXPECT_EQ(bw::Base_Switches().profileDumpFile, "-noaudio");
  EXPECT_EQ(bw::Base_Switches().profileFrames, 25);
  EXPECT_FALSE(bw::Base_Switches().audioDisabled);
  // A file option at the end stores an empty path.
  EXPECT_EQ(bw::Base_Switches().outputFile, "");
  bw::CommandLine_Parse("p -sleepmargin abc");
  EXPECT_TRUE(bw::Base_Switches().sleepMarginGiven);
  EXPECT_EQ(bw::Base_Switches().sleepMargin, 0);
}

TEST_F(CommandLineTest, OptionsMatchWholeAndCaseSensitively) {
  bw::CommandLine_Parse("p -NoAudio -noaudiox -headles -vanillagfx");
  EXPECT_FALSE(bw::Base_Switches().audioDisabled);
  EXPECT_FALSE(bw::Base_Switches().headless);
  EXPECT_FALSE(bw::Base_Switches().vanillaGfx);
  EXPECT_EQ(bw::CommandLine_Count(), 5);
  bw::CommandLine_Parse("p -noaudio -headless -vanillaGFX -runTest");
  EXPECT_TRUE(bw::Base_Switches().audioDisabled);
  EXPECT_TRUE(bw::Base_Switches().headless);
  EXPECT_TRUE(bw::Base_Switches().minidump);
  EXPECT_TRUE(bw::Base_Switches().vanillaGfx);
  EXPECT_TRUE(bw::Base_Switches().runTest);
}

TEST_F(CommandLineTest, QuoteInsideTokenJoinsWords) {
  // A quote in the middle of a word does not end it; blanks up to the closing quote belong to the
  // word, so -game=a" b" becomes -game=a b. Options match only as whole words, so this is not
  // -game and no file is set.
  bw::CommandLine_Parse("p -game=a\" b\" next");
  EXPECT_EQ(g_pGameFileName, nullptr);
  ASSERT_EQ(bw::CommandLine_Count(), 3);
  EXPECT_STREQ(bw::Io_ArgumentTableGet(1), "-game=a b");
  EXPECT_STREQ(bw::Io_ArgumentTableGet(2), "next");
}

TEST_F(CommandLineTest, ArgumentTableAndPerLaunchReset) {
  bw::CommandLine_Parse("/usr/bin/brasswick -noaudio word");
  EXPECT_EQ(bw::CommandLine_Count(), 3);
  EXPECT_STREQ(bw::Io_ArgumentTableGet(2), "word");
  EXPECT_EQ(bw::Io_ArgumentTableGet(3), nullptr);
  EXPECT_EQ(bw::Io_ArgumentTableGet(-1), nullptr);
  bw::CommandLine_Parse("p -noerrors -oldexec -inawindow -ext");
  bw::CommandLine_Parse("p");
  // The per-launch switches reset; the others keep the previous launch's value.
  EXPECT_TRUE(bw::Base_Switches().codeExecution);
  EXPECT_FALSE(bw::Base_Switches().inAWindow);
  EXPECT_FALSE(bw::Base_Switches().extensions);
  // showErrors starts out true, so false here comes from the -noerrors of the previous launch: a
  // plain p does not turn error reports back on.
  EXPECT_FALSE(bw::Base_Switches().showErrors);
  // A null line only resets.
  bw::CommandLine_Parse(nullptr);
  EXPECT_EQ(bw::CommandLine_Count(), 1);
}

// The parameter built-ins read the table the parse filled, quoted words as one parameter.
TEST_F(CommandLineTest, ParameterBuiltinsReadTheParsedCommandLine) {
  using bw::testing_io::Call;
  using bw::testing_io::Num;
  bw::CommandLine_Parse("/usr/bin/brasswick -noaudio \"two words\"");
  EXPECT_EQ(Call(parameter_count, {}).real(), 3);
  EXPECT_EQ(Call(parameter_string, {Num(0)}).text(), "/usr/bin/brasswick");
  EXPECT_EQ(Call(parameter_string, {Num(2)}).text(), "two words");
  // Past the end the built-in gives an empty text where the table itself gives null.
  EXPECT_EQ(Call(parameter_string, {Num(3)}).text(), "");
  char* copy = bw::CommandLine_GetCopy(1);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "-noaudio");
  std::free(copy);
  EXPECT_EQ(bw::CommandLine_GetCopy(-1), nullptr);
}

TEST_F(CommandLineTest, RecordAndPlaybackShareTheFile) {
  // Both options store their file in the one inputFile, so the later one wins while both flags
  // stay set. A repeated -game likewise keeps the last name, two.
  bw::CommandLine_Parse("p -record a.rec -playback b.rec -audiodebug -game one -game two");
  EXPECT_TRUE(bw::Base_Switches().recording);
  EXPECT_TRUE(bw::Base_Switches().playback);
  EXPECT_EQ(bw::Base_Switches().inputFile, "b.rec");
  EXPECT_EQ(bw::Base_Switches().debugOutputFlags, 0x40000010u);
  EXPECT_STREQ(g_pGameFileName, "two");
}

// The test runs' switches take their argument and last one launch.
TEST_F(CommandLineTest, StateLinesAndRandomSeedLastOneLaunch) {
  // 4000000000 is above 2147483647, the largest signed 32-bit value, so the seed has to be read as
  // unsigned. -noaudio stands after f.tsv to show that -framefigures takes one word and no more.
  bw::CommandLine_Parse("p -statelines room,oHero.x -randomseed 4000000000 -framefigures f.tsv -noaudio -coverage c.tsv");
  EXPECT_EQ(bw::Base_Switches().stateLines, "room,oHero.x");
  EXPECT_EQ(bw::Base_Switches().frameFigures, "f.tsv");
  EXPECT_EQ(bw::Base_Switches().coverage, "c.tsv");
  EXPECT_TRUE(bw::Base_Switches().randomSeedGiven);
  EXPECT_EQ(bw::Base_Switches().randomSeed, 4000000000u);
  EXPECT_TRUE(bw::Base_Switches().audioDisabled);
  bw::CommandLine_Parse("p");
  EXPECT_EQ(bw::Base_Switches().stateLines, "");
  EXPECT_EQ(bw::Base_Switches().frameFigures, "");
  EXPECT_EQ(bw::Base_Switches().coverage, "");
  EXPECT_FALSE(bw::Base_Switches().randomSeedGiven);
}

TEST_F(CommandLineTest, OverlongTokenIsCut) {
  const std::string longWord(5000, 'x');
  bw::CommandLine_Parse(("p " + longWord + " after").c_str());
  ASSERT_EQ(bw::CommandLine_Count(), 3);
  // 4095 of the 5000 characters are kept and the other 905 dropped. If they spilled into a word of
  // their own, the count would be 4 and "after" would move to index 3.
  EXPECT_EQ(std::string(bw::Io_ArgumentTableGet(1)).size(), 4095u);
  EXPECT_STREQ(bw::Io_ArgumentTableGet(2), "after");
}

TEST_F(CommandLineTest, JoinQuotesArgumentsWithBlanks) {
  char a0[] = "prog", a1[] = "-game", a2[] = "my dir/data.win", a3[] = "";
  char* argv[] = {a0, a1, a2, a3};
  const std::string line = bw::Base_CommandLineJoin(4, argv);
  // Only words that need it are quoted: the one with a blank, and the empty one, which would
  // otherwise vanish between two blanks and shorten the argument list.
  EXPECT_EQ(line, "prog -game \"my dir/data.win\" \"\"");
  bw::CommandLine_Parse(line.c_str());
  EXPECT_STREQ(g_pGameFileName, "my dir/data.win");
}

// Arguments reach the parser as one text (the joined process arguments, the "-exit" relaunch line,
// the launch parameters of a game change); any argument, whatever bytes it holds, must come back
// out of that text unchanged.
TEST_F(CommandLineTest, JoinedArgumentsComeBackUnchanged) {
  // Besides plain words, these hold what a text form can easily lose: quotes inside, alone or
  // paired, no characters at all, a tab, a backslash at the very end where a closing quote could
  // follow, and a backslash right before a quote.
  const std::vector<std::string> args = {
      "prog",
      "-game",
      "/tmp/a \"quoted\" folder/it's/data.win",
      "say\"",
      "\"",
      "\"\"",
      "'single'",
      "",
      "tab\there",
      "C:\\Games\\",
      "x\\\"y",
      "plain",
  };
  // The join takes writable char pointers, so it gets copies and args stays as the untouched
  // reference. argv points into copies, which must not grow or be reassigned until the join is
  // done.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  const std::string line = bw::Base_CommandLineJoin(static_cast<int>(argv.size()), argv.data());
  bw::CommandLine_Parse(line.c_str());
  ASSERT_EQ(bw::CommandLine_Count(), static_cast<int32_t>(args.size())) << line;
  for (size_t i = 0; i < args.size(); ++i)
    EXPECT_EQ(std::string(bw::Io_ArgumentTableGet(static_cast<int32_t>(i))), args[i]) << line;
  EXPECT_EQ(std::string(g_pGameFileName), args[2]);
  EXPECT_EQ(bw::Base_CommandLineSplit(line.c_str()), args);
  // A quoted text stays one argument and comes back as it was.
  for (const std::string& a : args)
    EXPECT_EQ(bw::Base_CommandLineSplit(bw::Base_CommandLineQuote(a).c_str()), std::vector<std::string>{a}) << a;
}

}  // namespace

namespace {

class CommandLineAnswerTest : public CommandLineTest {
 protected:
  // Runs Base_CommandLineAnswerBeforeStart on the words; its exit code (-1: the game starts) and
  // what it wrote to each stream.
  int Answer(std::vector<std::string> words, std::string* out, std::string* err) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    const std::optional<int> code =
        bw::Base_CommandLineAnswerBeforeStart(static_cast<int>(argv.size()), argv.data(), "9.8.7", o, e);
    *out = Read(o);
    *err = Read(e);
    return code.value_or(-1);
  }
  static std::string Read(std::FILE* f) {
    std::string text;
    // The stream still stands after the text just written; without the rewind the loop would meet
    // the end at once and return nothing.
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    return text;
  }
};

// The help's list and the parse are one set: every listed option is one the parse acts on and
// takes exactly the arguments listed, so the word after them is read as an option again.
TEST_F(CommandLineAnswerTest, EveryListedOptionIsParsedWithItsArguments) {
  for (const bw::RunnerOption& o : bw::Base_RunnerOptions()) {
    std::string line = std::string("p ") + o.name;
    // One filler word goes in per listed argument: main for the monitor choice, 7 elsewhere. An
    // option the parse did not know would add its own name to the unknown list, and one that took
    // a word too many would swallow -notanoption and leave the list empty.
    for (const std::string& word : bw::Base_CommandLineSplit(o.arguments)) line += " " + std::string(word == "main|span|N" ? "main" : "7");
    line += " -notanoption";
    bw::CommandLine_Parse(line.c_str());
    EXPECT_EQ(bw::Base_Switches().unknownOptions, std::vector<std::string>{"-notanoption"}) << line;
  }
  bw::Base_GameFileSet(nullptr);
}

TEST_F(CommandLineAnswerTest, UnknownOptionsAreRecordedInOrderButNotTheProgramOrArguments) {
  bw::CommandLine_Parse("/usr/bin/brasswick -inawindw -game -x.win word -Fullscreen");
  EXPECT_EQ(bw::Base_Switches().unknownOptions, (std::vector<std::string>{"-inawindw", "-Fullscreen"}));
  // The game's parameter built-ins still see every word.
  EXPECT_EQ(bw::CommandLine_Count(), 6);
  // A relaunch's line starts with an option, not the program.
  bw::CommandLine_Parse("-game next.win -bogus");
  EXPECT_EQ(bw::Base_Switches().unknownOptions, std::vector<std::string>{"-bogus"});
  bw::CommandLine_Parse("p");
  EXPECT_TRUE(bw::Base_Switches().unknownOptions.empty());
}

TEST_F(CommandLineAnswerTest, HelpVersionAndUnknownOptionsAnswerBeforeTheGame) {
  std::string out, err;
  for (const char* help : {"--help", "-h", "-help"}) {
    EXPECT_EQ(Answer({"/opt/bin/brasswick", "-noaudio", help}, &out, &err), 0) << help;
    EXPECT_EQ(err, "");
    EXPECT_EQ(out.rfind("Usage: brasswick ", 0), 0u) << out;
    // One line per option, each starting with its name.
    for (const bw::RunnerOption& o : bw::Base_RunnerOptions())
      EXPECT_NE(out.find(std::string("\n  ") + o.name + " "), std::string::npos) << o.name;
  }
  EXPECT_EQ(Answer({"/opt/bin/brasswick", "--version"}, &out, &err), 0);
  EXPECT_EQ(out, "brasswick 9.8.7\n");

  // Every unknown option is reported, in order, not just the first; x.win has no dash and is
  // passed over. Exit code 2 sets this apart from help and version, which give 0.
  EXPECT_EQ(Answer({"brasswick", "-noaudio", "--fullscreen", "-gmae", "x.win"}, &out, &err), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err,
            "brasswick: unknown option --fullscreen\nbrasswick: unknown option -gmae\n"
            "'brasswick --help' lists the options.\n");
}

TEST_F(CommandLineAnswerTest, AKnownLineStartsTheGameWithNothingChanged) {
  // The answer must only look at the words: this name survives although the line names other.win,
  // and the switches keep their defaults.
  bw::Base_GameFileSet("/before/data.win");
  std::string out, err;
  EXPECT_EQ(Answer({"brasswick", "-game", "other.win", "-inawindow", "-noerrors", "-debugger", "6502"}, &out, &err), -1);
  EXPECT_EQ(out + err, "");
  EXPECT_STREQ(g_pGameFileName, "/before/data.win");
  EXPECT_FALSE(bw::Base_Switches().inAWindow);
  EXPECT_TRUE(bw::Base_Switches().showErrors);
  EXPECT_EQ(bw::Base_Switches().debuggerPort, 0);
  EXPECT_EQ(bw::CommandLine_Count(), 0);
}

}  // namespace
