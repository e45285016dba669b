/*
 * Narrows GoogleTest's filter so that this process runs only its own share of the suites.
 * `ApplySuiteShard` checks the two environment variables, lists the registered suites and lets
 * `SuiteShardFilter` exclude those of the other shards by name. It extends the filter in force at
 * that moment, so it belongs after GoogleTest has read its flags and before the tests run.
 */
#include "tests/support/suite_shard.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace bw::test {

namespace {

// A whole number from its decimal digits, or -1.
int WholeNumber(const char* text) {
  if (text == nullptr || *text == '\0') return -1;
  long value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    // Checked before the next digit is added, so the value stays at or below 1000009 and fits an
    // int.
    if (*c < '0' || *c > '9' || value > 100000) return -1;
    value = value * 10 + (*c - '0');
  }
  return int(value);
}

}  // namespace

std::string SuiteShardFilter(const std::vector<std::string>& suites, int count, int index, const std::string& filter) {
  std::string others;
  // The count must be at least 1. With suites A to D, count 2 and index 0, B and D are excluded.
  for (size_t i = 0; i < suites.size(); ++i)
    if (int(i % size_t(count)) != index) others += (others.empty() ? "" : ":") + suites[i] + ".*";
  if (others.empty()) return filter;
  // A filter is POSITIVE[-NEGATIVE]; an empty positive part means every test.
  const bool negative = filter.find('-') != std::string::npos;
  // For that shard an empty filter becomes `*-B.*:D.*`, and `A.*-A.x` becomes `A.*-A.x:B.*:D.*`.
  return (filter.empty() ? "*" : filter) + (negative ? ":" : "-") + others;
}

bool ApplySuiteShard(std::string* error) {
  const char* countText = std::getenv("BW_SUITE_SHARDS");
  const char* indexText = std::getenv("BW_SUITE_SHARD_INDEX");
  if (countText == nullptr && indexText == nullptr) return true;
  // A variable that is unset reads as -1, so setting just one of the two is an error.
  const int count = WholeNumber(countText), index = WholeNumber(indexText);
  if (count < 1 || index < 0 || index >= count) {
    *error = std::string("BW_SUITE_SHARDS=") + (countText ? countText : "(unset)") + " and BW_SUITE_SHARD_INDEX=" +
             (indexText ? indexText : "(unset)") + " are not a count of shards and an index below it";
    return false;
  }
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  std::vector<std::string> suites;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) suites.push_back(unit.GetTestSuite(i)->name());
  GTEST_FLAG_SET(filter, SuiteShardFilter(suites, count, index, GTEST_FLAG_GET(filter)));
  return true;
}

}  // namespace bw::test
