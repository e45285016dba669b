#pragma once
// Test support: a program's tests split into shards of whole suites. A suite's SetUpTestSuite
// (a save played down to, floors built, a census of many seeds) runs in every process that runs
// one of its tests; GoogleTest's own sharding deals out single tests, so a suite spread over
// four shards paid its set-up four times. Here suite i of the program's suites, in the order they
// were registered (the same in every process of one program), goes to shard i % count.

#include <string>
#include <vector>

namespace bw::test {

// The GoogleTest filter that runs `filter`'s tests of the suites of shard `index` of `count`:
// `filter` with the other shards' suites added to its negative patterns.
std::string SuiteShardFilter(const std::vector<std::string>& suites, int count, int index, const std::string& filter);

// Reads BW_SUITE_SHARDS (the count) and BW_SUITE_SHARD_INDEX (from 0) and narrows the filter of
// the tests about to run to that shard's suites; with neither set it changes nothing. False, with
// the reason, when they are not a count and an index below it.
bool ApplySuiteShard(std::string* error);

}  // namespace bw::test
