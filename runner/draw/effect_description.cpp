/*
 * Turns a JSON info text into an effect description by way of json-c. The parse entry point
 * settles the name, the kind and the target, then appends one parameter record for each object in
 * the "parameters" array. A parameter's type and sizes must be read before its defaults and
 * ranges, because they decide how many values are kept and how they are converted. The helpers
 * hand around pointers borrowed from the JSON tree, so the root is released only after everything
 * has been copied out.
 */
#include "runner/draw/effect_description.h"

#include <json-c/json.h>

#include <cstring>

#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// The member's text, or empty when it is absent or not a string.
std::string Text(json_object* object, const char* key) {
  json_object* v = nullptr;
  if (!json_object_object_get_ex(object, key, &v) || !json_object_is_type(v, json_type_string))
    return {};
  // json-c keeps ownership of this text; building the std::string copies it, so the result
  // outlives the tree.
  return json_object_get_string(v);
}
// The result is borrowed and must not be released by the caller. A JSON null is a null pointer in
// json-c, so such a member looks the same as an absent one.
json_object* EffectDescriptionMember(json_object* object, const char* key) {
  json_object* v = nullptr;
  return json_object_object_get_ex(object, key, &v) ? v : nullptr;
}
// The first of two keys that is present (an array form wins over a single value only by order).
json_object* EitherMember(json_object* object, const char* first, const char* second) {
  json_object* v = EffectDescriptionMember(object, first);
  return v != nullptr ? v : EffectDescriptionMember(object, second);
}
double Number(json_object* v) { return v != nullptr ? json_object_get_double(v) : 0.0; }

// The match is exact and case-sensitive. Other words, or no type at all, give kOther, for which
// ReadParameter stores no values.
EffectParameterInfo::Type TypeOf(const std::string& text) {
  if (text == "float") return EffectParameterInfo::kFloat;
  if (text == "int") return EffectParameterInfo::kInt;
  if (text == "bool") return EffectParameterInfo::kBool;
  if (text == "sampler") return EffectParameterInfo::kSampler;
  return EffectParameterInfo::kOther;
}

// One value converted to the parameter's type, as the host will hold it.
double Convert(EffectParameterInfo::Type type, json_object* v) {
  switch (type) {
    case EffectParameterInfo::kFloat:
      // Narrowing to float first makes the stored double equal what a 32-bit float can hold: 0.1
      // becomes about 0.100000001.
      return static_cast<float>(json_object_get_double(v));
    case EffectParameterInfo::kInt:
      return json_object_get_int(v);
    case EffectParameterInfo::kBool:
      return json_object_get_double(v) != 0.0 ? 1.0 : 0.0;
    default:
      return 0.0;
  }
}

// A block of `count` values from an array (its first elements, the rest 0) or, for a single
// value parameter, from one plain value. `single` is the key tried first for the plain form.
// Texts are read only for samplers' defaults; numbers only for float and int when `numbersOnly`.
void ReadBlock(json_object* param, const char* arrayKey, const char* singleKey,
               const EffectParameterInfo& p, bool numbersOnly, std::vector<double>* numbers,
               std::vector<std::string>* texts) {
  const int32_t count = p.Count();
  // Bool and sampler ranges are not converted, yet they still get their block of zeros: a bool
  // with "min": [1] stores a single 0.
  const bool converts = !numbersOnly || p.type == EffectParameterInfo::kFloat ||
                        p.type == EffectParameterInfo::kInt;
  json_object* array = EitherMember(param, arrayKey, singleKey);
  if (array != nullptr && json_object_is_type(array, json_type_array)) {
    // A count of zero leaves the vector empty, which means the parameter has no values here.
    if (count <= 0) return;
    const auto length = static_cast<int32_t>(json_object_array_length(array));
    // With a count of 4, an array of 2 fills the first two places and leaves zeros in the rest,
    // while an array of 6 loses its last two.
    const int32_t used = length < count ? length : count;
    if (p.type == EffectParameterInfo::kSampler && texts != nullptr) {
      // Entries that are not strings stay empty and are not skipped, so the texts keep their array
      // positions.
      texts->assign(static_cast<size_t>(count), std::string());
      for (int32_t i = 0; i < used; ++i) {
        json_object* e = json_object_array_get_idx(array, static_cast<size_t>(i));
        if (json_object_is_type(e, json_type_string)) (*texts)[size_t(i)] = json_object_get_string(e);
      }
      return;
    }
    numbers->assign(static_cast<size_t>(count), 0.0);
    if (!converts) return;
    for (int32_t i = 0; i < used; ++i)
      (*numbers)[size_t(i)] = Convert(p.type, json_object_array_get_idx(array, static_cast<size_t>(i)));
    return;
  }
  // A plain value cannot fill a vector or an array, so a parameter with 3 elements and "default":
  // 1 keeps none. An array size of 1 is turned away too, although Count() is then 1.
  if (p.elements != 1 || p.arraySize != 0) return;
  // The keys are tried in the opposite order from the array lookup, so "default" comes before
  // "defaults" here.
  json_object* single = EitherMember(param, singleKey, arrayKey);
  if (single == nullptr) return;
  if (p.type == EffectParameterInfo::kSampler && texts != nullptr) {
    texts->assign(1, json_object_is_type(single, json_type_string) ? json_object_get_string(single) : "");
    return;
  }
  numbers->assign(1, converts ? Convert(p.type, single) : 0.0);
}

void ReadParameter(json_object* param, EffectParameterInfo* p) {
  p->name = Text(param, "name");
  p->displayName = Text(param, "displayname");
  p->period = static_cast<float>(Number(EffectDescriptionMember(param, "convertValueToTimeModulated")));
  p->type = TypeOf(Text(param, "type"));
  // A missing "elements" reads as 0 and replaces the struct's initial 1, so such a parameter gets
  // no values.
  p->elements = static_cast<int32_t>(Number(EffectDescriptionMember(param, "elements")));
  p->arraySize = static_cast<int32_t>(Number(EffectDescriptionMember(param, "arraysize")));
  // Counts no shader could declare are taken as none rather than trusted with an allocation
  // (a matrix has 16 elements; arrays stay within a few thousand).
  if (p->elements < 0 || p->elements > 64) p->elements = 0;
  // Together the two limits cap a block at 64 * 4096 = 262144 values.
  if (p->arraySize < 0 || p->arraySize > 4096) p->arraySize = 0;
  // The record stays in the list with its names, so FindParameter still finds it.
  if (p->type == EffectParameterInfo::kOther) return;
  ReadBlock(param, "defaults", "default", *p, false, &p->defaults, &p->defaultTexts);
  // Ranges have one spelling, hence the same key twice. Without a text vector, samplers take the
  // numeric path.
  ReadBlock(param, "min", "min", *p, true, &p->min, nullptr);
  ReadBlock(param, "max", "max", *p, true, &p->max, nullptr);
  if (p->type == EffectParameterInfo::kSampler) {
    const std::string options = Text(param, "options");
    size_t from = 0;
    // Splits on bars: "repeat|filter" yields "repeat" from 0 to 6, then "filter" from 7 to 13, and
    // ends when from reaches 14. Unknown words are ignored.
    while (from <= options.size()) {
      size_t bar = options.find('|', from);
      if (bar == std::string::npos) bar = options.size();
      const std::string word = options.substr(from, bar - from);
      if (word == "repeat") p->repeat = true;
      if (word == "filter") p->filter = true;
      from = bar + 1;
    }
  }
}

}  // namespace
}  // namespace bw

// Of duplicate names the first wins. The pointer refers into the vector, so it lasts only until
// the parameters are changed or the description goes away.
const EffectParameterInfo* EffectDescription::FindParameter(const char* parameterName) const {
  if (parameterName == nullptr) return nullptr;
  for (const EffectParameterInfo& p : parameters) {
    if (p.name == parameterName) return &p;
  }
  return nullptr;
}

// Parameters are appended and the failing paths reset nothing, so the description must start out
// empty.
void bw::EffectDescription_ParseInfo(EffectDescription* description, const char* text,
                                         const char* fallbackName) {
  json_tokener* tokener = json_tokener_new();
  json_object* root = text != nullptr
                          ? json_tokener_parse_ex(tokener, text, static_cast<int>(std::strlen(text)))
                          : nullptr;
  // The tokener's error has to be read before the tokener is freed. A null text, or the JSON text
  // "null", gives a null root and is reported as a parse error too.
  const bool failed = root == nullptr || json_tokener_get_error(tokener) != json_tokener_success;
  json_tokener_free(tokener);
  if (failed) {
    json_object_put(root);
    bw::Runtime_ReportError("JSON parse error");
    return;
  }
  if (!json_object_is_type(root, json_type_object)) {
    json_object_put(root);
    return;
  }
  description->name = bw::Text(root, "name");
  // The fallback must be in place before the target name is built from the name below.
  if (description->name.empty() && fallbackName != nullptr) description->name = fallbackName;
  description->displayName = bw::Text(root, "displayname");
  const std::string type = bw::Text(root, "type");
  description->kind = type == "filter"   ? EffectDescription::kFilter
                      : type == "effect" ? EffectDescription::kEffect
                                         : EffectDescription::kNeither;
  // An effect's target is its own name. The other kinds, kNeither included, get a suffix: "glow"
  // becomes "glow_shader".
  description->targetName = description->kind == EffectDescription::kEffect
                                ? description->name
                                : description->name + "_shader";
  json_object* params = bw::EffectDescriptionMember(root, "parameters");
  if (params != nullptr && json_object_is_type(params, json_type_array)) {
    const size_t n = json_object_array_length(params);
    for (size_t i = 0; i < n; ++i) {
      json_object* param = json_object_array_get_idx(params, i);
      if (!json_object_is_type(param, json_type_object)) {
        bw::Console_DebugPrintf("Malformed parameter in filter/effect %s\n", description->name.c_str());
        // One bad entry costs only itself; the parameters after it are still read.
        continue;
      }
      description->parameters.emplace_back();
      bw::ReadParameter(param, &description->parameters.back());
    }
  }
  json_object_put(root);
}
