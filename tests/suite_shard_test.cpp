// The split of a test program into shards of whole suites (tests/support/suite_shard.h), seen as
// GoogleTest applies it: this program lists its own tests under each shard's settings.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

namespace bw::suite_shard_test {

std::string ThisProgram() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : "";
}

struct Listing {
  int exitCode = -1;
  std::string output;
  std::map<std::string, std::set<std::string>> tests;  // suite -> its tests
};

// This program's tests for `filter` (none when empty) with the shard variables `shardVariables`
// ("NAME=VALUE" each; the variables unset when empty), as --gtest_list_tests gives them.
Listing List(const std::vector<std::string>& shardVariables, const std::string& filter) {
  std::vector<std::string> args = {"-u", "BW_SUITE_SHARDS", "-u", "BW_SUITE_SHARD_INDEX"};
  args.insert(args.end(), shardVariables.begin(), shardVariables.end());
  args.push_back(ThisProgram());
  args.push_back("--gtest_list_tests");
  if (!filter.empty()) args.push_back("--gtest_filter=" + filter);
  test::ProcessRunner run("/usr/bin/env", args);
  Listing listing;
  listing.exitCode = run.Finish();
  listing.output = run.Output();
  std::istringstream in(listing.output);
  std::string suite;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    if (line[0] != ' ') {
      suite = line.substr(0, line.find('.'));
      continue;
    }
    std::istringstream words(line);
    std::string name;
    words >> name;
    listing.tests[suite].insert(name);
  }
  return listing;
}

TEST(SuiteShard, EverySuiteRunsWholeInExactlyOneShardOfTheFilteredTests) {
  struct Case {
    int shards;
    std::string filter;
  };
  const std::vector<Case> cases = {
      {4, ""},                                           // every test
      {3, "Suite*:Dungeon*:*Walk*"},                     // a positive filter alone
      {4, "Dungeon*:*Walk*:SuiteShard.*-VillageInPlay.*"},  // positive and negative
      {4, "-DungeonLevels.*:Sizes/*"},                   // a negative filter alone
  };
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.shards) + " shards, filter \"" + c.filter + "\"";
    const Listing whole = List({}, c.filter);
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    ASSERT_GE(whole.tests.size(), size_t(c.shards)) << where << ": too few suites to tell\n" << whole.output;
    std::map<std::string, std::set<std::string>> met;  // suite -> its tests, over every shard
    std::map<std::string, int> shardOf;
    int shardsWithTests = 0;
    for (int index = 0; index < c.shards; ++index) {
      const Listing shard = List({"BW_SUITE_SHARDS=" + std::to_string(c.shards), "BW_SUITE_SHARD_INDEX=" + std::to_string(index)},
                                 c.filter);
      ASSERT_EQ(shard.exitCode, 0) << where << "\n" << shard.output;
      shardsWithTests += !shard.tests.empty();
      for (const auto& [suite, tests] : shard.tests) {
        EXPECT_FALSE(shardOf.count(suite)) << where << ": suite " << suite << " is in shards " << shardOf[suite] << " and " << index;
        shardOf[suite] = index;
        met[suite].insert(tests.begin(), tests.end());
      }
    }
    // The shards together run the filter's tests, each suite with all of its tests.
    EXPECT_EQ(met, whole.tests) << where;
    EXPECT_EQ(shardsWithTests, c.shards) << where << ": a shard was left without a suite";
  }
}

TEST(SuiteShard, SettingsThatAreNoShardEndTheProgramWithTheReason) {
  for (const std::vector<std::string>& settings : std::vector<std::vector<std::string>>{
           {"BW_SUITE_SHARDS=4", "BW_SUITE_SHARD_INDEX=4"},
           {"BW_SUITE_SHARDS=0", "BW_SUITE_SHARD_INDEX=0"},
           {"BW_SUITE_SHARDS=four", "BW_SUITE_SHARD_INDEX=1"},
           {"BW_SUITE_SHARDS=4"},
           {"BW_SUITE_SHARD_INDEX=1"},
       }) {
    const Listing listing = List(settings, "");
    EXPECT_EQ(listing.exitCode, 1) << ::testing::PrintToString(settings) << "\n" << listing.output;
    EXPECT_NE(listing.output.find("are not a count of shards and an index below it"), std::string::npos)
        << ::testing::PrintToString(settings) << "\n" << listing.output;
    EXPECT_TRUE(listing.tests.empty()) << ::testing::PrintToString(settings);
  }
}

}  // namespace bw::suite_shard_test
