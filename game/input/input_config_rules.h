#pragma once
// The rules the input library's configuration values must keep, as a table a test can also run
// on values other than the built ones. `InputConfigReports` gives the report of every value that
// breaks its rule, in table order.

#include <string>
#include <vector>

namespace bw::game::input_config_rules {

// A configuration value as the script would hold it.
struct ConfigValue {
  enum Kind { kBool, kNumber, kString, kUndefined } kind;
  double number = 0;
  bool flag = false;
  const char* text = nullptr;

  static ConfigValue Of(bool b) { return {kBool, 0, b, nullptr}; }
  static ConfigValue Of(int n) { return {kNumber, double(n), false, nullptr}; }
  static ConfigValue Of(double n) { return {kNumber, n, false, nullptr}; }
  static ConfigValue Of(const char* t) { return {kString, 0, false, t}; }
  static ConfigValue Undefined() { return {kUndefined, 0, false, nullptr}; }
};

enum class Form {
  kBool,
  kAtLeast,      // a number >= bound
  kWhole,        // an integer >= 1
  kProfile,      // a string or undefined
  kString,       // a string or undefined
  kNumber,
  kUnit,         // 0.0 to 1.0
  kPositive,     // > 0
  kPairMinimum,  // >= 0 and < pair's value
  kPairMaximum,  // <= 1 and > pair's value
  kVirtualMinimum,
  kVirtualMaximum,
};

struct ConfigRow {
  const char* name;
  Form form;
  ConfigValue value;
  double bound = 0;             // kAtLeast
  const char* pair = nullptr;   // the other member of a pair, by name
};

// The game's configuration, in the order the values are checked.
std::vector<ConfigRow> BuiltConfigRows();

// Reports for every row that breaks its rule, in row order.
std::vector<std::string> InputConfigReports(const std::vector<ConfigRow>& rows);

}  // namespace bw::game::input_config_rules
