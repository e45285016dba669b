#pragma once
// What an effect type is: its name, whether it is a filter (a shader run over drawn pixels) or a
// script effect (a struct its constructor script builds), and the parameters it takes with their
// types, defaults and ranges. Descriptions come from JSON info texts (the game data's effect
// chunk or a global "<type>_info" string) or are made from the type name alone.

#include <cstdint>
#include <string>
#include <vector>

struct EffectParameterInfo {
  enum Type : int32_t { kOther = 0, kFloat = 1, kInt = 2, kBool = 3, kSampler = 4 };
  std::string name;
  std::string displayName;
  // Values of a parameter with a period follow the clock (see the filter host); 0: off.
  float period = 0;
  Type type = kFloat;
  int32_t elements = 1;
  int32_t arraySize = 0;  // 0: not an array
  // Numbers of float, int and bool parameters (count values each, or empty for none).
  std::vector<double> defaults, min, max;
  // Sprite names of a sampler parameter's defaults.
  std::vector<std::string> defaultTexts;
  bool repeat = false;  // sampler: wrap instead of clamp
  bool filter = false;  // sampler: linear instead of point sampling

  // Values the parameter holds: elements times the array size (1 when it is not an array).
  int32_t Count() const { return elements * (arraySize > 1 ? arraySize : 1); }
  bool HasDefaults() const { return !defaults.empty() || !defaultTexts.empty(); }
};

struct EffectDescription {
  enum Kind : int32_t { kNeither = 0, kFilter = 1, kEffect = 2 };
  std::string name;
  std::string displayName;
  // A filter's shader name, or an effect's constructor script name.
  std::string targetName;
  int32_t kind = kNeither;
  std::vector<EffectParameterInfo> parameters;

  const EffectParameterInfo* FindParameter(const char* parameterName) const;
};

namespace bw {
// Fills a zeroed description from an info text. A text that is not JSON is reported ("JSON parse
// error") and leaves the description empty; one that is not an object leaves it empty. A text
// without a "name" takes `fallbackName`, so that its target can still be named.
void EffectDescription_ParseInfo(EffectDescription* description, const char* text,
                                     const char* fallbackName);
}  // namespace bw
