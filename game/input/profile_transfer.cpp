// A player's profiles and whole configuration written out as structs or JSON text and read back.
//
// Imports read data that comes back from the user's files, so they check everything before they
// change anything: the data is read into new records first, in the order the checks report in,
// and only data that passes every check is stored. A failed import leaves the player as it was.
// Bindings that every later step would have to report (a type the library does not know, or a
// device that a device profile's players never read) are refused with the library's own texts.

#include <vector>

#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_profile_transfer {

using input_records::CallOn;
using input_player::SelfValue;

BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_snap_to_json);
BW_FUNCTION(input_binding_empty);
BW_FUNCTION(json_parse);
BW_FUNCTION(json_stringify);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(is_string);
BW_FUNCTION(is_numeric);
BW_FUNCTION(is_bool);
BW_FUNCTION(array_length);
BW_FUNCTION(array_create);
BW_FUNCTION(array_push);
BW_FUNCTION(array_set);
BW_FUNCTION_AS(typeof_fn, "typeof");

BW_VAR(__global);
BW_VAR(__index);
BW_VAR(__profiles_dict);
BW_VAR(__basic_verb_array);
BW_VAR(__axis_thresholds_dict);
BW_VAR(__gamepad_type_override);
BW_VAR(__vibration_strength);
BW_VAR(__trigger_effect_strength);
BW_VAR(__cursor_inverted);
BW_VAR(__gyro_axis_x);
BW_VAR(__gyro_axis_y);
BW_VAR(__gyro_sensitivity_x);
BW_VAR(__gyro_sensitivity_y);
BW_VAR(__profiles);
BW_VAR(__axis_thresholds);
BW_VAR(__gyro);
BW_VAR(__axis_x);
BW_VAR(__axis_y);
BW_VAR(__sensitivity_x);
BW_VAR(__sensitivity_y);
BW_VAR(__mini);
BW_VAR(__maxi);

BW_VAR(__profile_export);
BW_VAR(__profile_import);
BW_VAR(__export);
BW_VAR(__import);
BW_VAR(__profile_ensure);
BW_VAR(__get_source_type);

// The data argument parsed when it is text; anything else but a struct or an array is refused
// with the type of the argument itself.
static Value ParsedData(ScriptFrame& f, const Value& data) {
  const Value parsed = f.Call(is_string, data).Truthy() ? f.Call(json_parse, data) : data;
  if (!f.Call(is_struct, parsed).Truthy() && !f.Call(is_array, parsed).Truthy())
    f.Call(__input_error, "Input must be valid JSON (typeof=", f.Call(typeof_fn, data), ")");
  return parsed;
}

// The answer of an export: the struct, or its text (pretty and alphabetised, or compact).
static Value Written(ScriptFrame& f, const Value& output, const Value& asString, const Value& prettify) {
  if (!asString.Truthy()) return output;
  if (prettify.Truthy()) return f.Call(__input_snap_to_json, output, true, true);
  return f.Call(json_stringify, output);
}

// One profile's data read into new bindings, verb by verb in the library's order: for each basic
// verb the pair of its two new binding records. Nothing of the player is touched.
static std::vector<Value> StagedProfile(ScriptFrame& f, const Value& data, const Value& name, const Value& playerIndex) {
  const Value verbs = f.Member(f.Self(__global), __basic_verb_array);
  const int n = f.Call(array_length, verbs).Int();
  std::vector<Value> staged;
  staged.reserve(size_t(n));
  for (int v = 0; v < n; ++v) {
    const Value verb = verbs[v];
    const Value alternates = f.Call(variable_struct_get, data, verb);
    if (!f.Call(is_array, alternates).Truthy())
      f.Call(__input_error, "Player ", playerIndex, " data is missing verb \"", verb, "\"");
    const int length = f.Call(array_length, alternates).Int();
    if (length != INPUT_MAX_ALTERNATE_BINDINGS)
      f.Call(__input_error, "JSON malformed, player ", playerIndex, " verb \"", verb, "\" should have ",
             INPUT_MAX_ALTERNATE_BINDINGS, " alternate bindings, but it had ", length);
    Value pair = f.Call(array_create, INPUT_MAX_ALTERNATE_BINDINGS);
    for (int k = 0; k < INPUT_MAX_ALTERNATE_BINDINGS; ++k) {
      const Value binding = f.Call(input_binding_empty);
      CallOn(binding, __import, alternates[k]);
      // A type the library cannot read would stop every later step; it is refused here, with
      // the binding's own report, while nothing has been stored yet.
      CallOn(binding, __get_source_type);
      // So would a device the profile's players never read it from (a key in "gamepad").
      const Value refusal = input_player::BindingRefusal(f, binding, name, verb);
      if (!refusal.IsUndefined()) f.Call(__input_error, refusal);
      pair.Set(k, binding);
    }
    staged.push_back(pair);
  }
  return staged;
}

// Stores staged bindings in the named profile, made first when the player lacks it. A verb's
// existing slot array is kept and its slots replaced, so holders of the array see the new bindings.
static void StoreProfile(ScriptFrame& f, const Value& name, const std::vector<Value>& staged) {
  CallOn(SelfValue(f), __profile_ensure, name);
  const Value profile = f.Call(variable_struct_get, f.Self(__profiles_dict), name);
  const Value verbs = f.Member(f.Self(__global), __basic_verb_array);
  for (size_t v = 0; v < staged.size(); ++v) {
    const Value verb = verbs[int(v)];
    const Value slots = f.Call(variable_struct_get, profile, verb);
    if (!f.Call(is_array, slots).Truthy()) {
      f.Call(variable_struct_set, profile, verb, staged[v]);
      continue;
    }
    for (int k = 0; k < INPUT_MAX_ALTERNATE_BINDINGS; ++k) f.Call(array_set, slots, k, staged[v][k]);
  }
}

BW_PLAYER_METHOD(__profile_export) {
  const Value name = Arg(0);
  const Value profiles = Self(__profiles_dict);
  if (!Call(variable_struct_exists, profiles, name).Truthy())
    Call(__input_error, "Profile \"", name, "\" doesn't exist for player ", Self(__index).Get());
  const Value output = NewStruct();
  const Value profile = Call(variable_struct_get, profiles, name);
  const Value verbs = Member(Self(__global), __basic_verb_array);
  const int n = Call(array_length, verbs).Int();
  for (int v = 0; v < n; ++v) {
    const Value verb = verbs[v];
    const Value exported = Array({});
    Call(variable_struct_set, output, verb, exported);
    const Value slots = Call(variable_struct_get, profile, verb);
    for (int k = 0; k < INPUT_MAX_ALTERNATE_BINDINGS; ++k) Call(array_push, exported, CallOn(slots[k], __export));
  }
  Return(Written(*this, output, Arg(1), Arg(2)));
}

BW_PLAYER_METHOD(__profile_import) {
  const Value data = ParsedData(*this, Arg(0));
  const Value name = Arg(1);
  // The empty name is refused before the data is read, as making the profile would refuse it.
  if (name == Value("")) CallOn(SelfValue(*this), __profile_ensure, name);
  const std::vector<Value> staged = StagedProfile(*this, data, name, Self(__index));
  StoreProfile(*this, name, staged);
}

BW_PLAYER_METHOD(__export) {
  const Value profilesOut = NewStruct();
  const Value thresholdsOut = NewStruct();
  const Value gyro = NewStruct();
  const Value root = NewStruct();
  Member(root, __profiles) = profilesOut;
  Member(root, __axis_thresholds) = thresholdsOut;
  Member(root, __gyro) = gyro;
  Member(root, __gamepad_type_override) = Self(__gamepad_type_override).Get();
  Member(root, __vibration_strength) = Self(__vibration_strength).Get();
  Member(root, __trigger_effect_strength) = Self(__trigger_effect_strength).Get();
  Member(root, __cursor_inverted) = Self(__cursor_inverted).Get();

  const Value self = SelfValue(*this);
  const Value names = Call(variable_struct_get_names, Self(__profiles_dict));
  const int n = Call(array_length, names).Int();
  for (int i = 0; i < n; ++i)
    Call(variable_struct_set, profilesOut, names[i], CallOn(self, __profile_export, names[i], false, false));

  const Value thresholds = Self(__axis_thresholds_dict);
  const Value axes = Call(variable_struct_get_names, thresholds);
  const int m = Call(array_length, axes).Int();
  for (int i = 0; i < m; ++i) {
    const Value entry = Call(variable_struct_get, thresholds, axes[i]);
    const Value copy = NewStruct();
    Member(copy, __mini) = Member(entry, __mini).Get();
    Member(copy, __maxi) = Member(entry, __maxi).Get();
    Call(variable_struct_set, thresholdsOut, axes[i], copy);
  }

  Member(gyro, __axis_x) = Self(__gyro_axis_x).Get();
  Member(gyro, __axis_y) = Self(__gyro_axis_y).Get();
  Member(gyro, __sensitivity_x) = Self(__gyro_sensitivity_x).Get();
  Member(gyro, __sensitivity_y) = Self(__gyro_sensitivity_y).Get();
  Return(Written(*this, root, Arg(0), Arg(1)));
}

BW_PLAYER_METHOD(__import) {
  const Value data = ParsedData(*this, Arg(0));
  const Value index = Self(__index);
  const auto has = [&](const char* field) { return Call(variable_struct_exists, data, field).Truthy(); };
  const auto get = [&](const char* field) { return Call(variable_struct_get, data, field); };
  const auto set = [&](const char* field, const Value& v) { Call(variable_struct_set, data, field, v); };

  // Profiles: every named profile read in full before any is stored.
  if (!Call(is_struct, get("__profiles")).Truthy()) {
    if (!Call(is_struct, get("profiles")).Truthy()) Call(__input_error, "Player ", index, " profiles are corrupted");
    set("__profiles", get("profiles"));
  }
  const Value profiles = get("__profiles");
  const Value profileNames = Call(variable_struct_get_names, profiles);
  const int profileCount = Call(array_length, profileNames).Int();
  std::vector<std::vector<Value>> stagedProfiles;
  for (int i = 0; i < profileCount; ++i) {
    const Value profileData = ParsedData(*this, Call(variable_struct_get, profiles, profileNames[i]));
    if (profileNames[i] == Value("")) CallOn(SelfValue(*this), __profile_ensure, profileNames[i]);
    stagedProfiles.push_back(StagedProfile(*this, profileData, profileNames[i], index));
  }

  // Axis thresholds, in either naming.
  bool plainNames = false;
  if (!Call(is_struct, get("__axis_thresholds")).Truthy()) {
    if (!Call(is_struct, get("axis_thresholds")).Truthy())
      Call(__input_error, "Player ", index, " gamepad axis thresholds are corrupted");
    set("__axis_thresholds", get("axis_thresholds"));
    plainNames = true;
  }
  const Value thresholds = get("__axis_thresholds");
  const Value axes = Call(variable_struct_get_names, thresholds);
  const int axisCount = Call(array_length, axes).Int();
  std::vector<Value> stagedThresholds;
  for (int i = 0; i < axisCount; ++i) {
    const Value entry = Call(variable_struct_get, thresholds, axes[i]);
    if (!Call(is_struct, entry).Truthy()) Call(__input_error, "Player ", index, " gamepad axis thresholds are corrupted");
    const Value copy = NewStruct();
    Member(copy, __mini) = Call(variable_struct_get, entry, plainNames ? "mini" : "__mini");
    Member(copy, __maxi) = Call(variable_struct_get, entry, plainNames ? "maxi" : "__maxi");
    stagedThresholds.push_back(copy);
  }

  // Gyro parameters; the plain form wins when both are there.
  Value gyroAxisX = int64_t{1}, gyroAxisY = int64_t{0}, gyroSensitivityX = INPUT_GYRO_DEFAULT_SENSITIVITY_X,
        gyroSensitivityY = INPUT_GYRO_DEFAULT_SENSITIVITY_Y;
  if (has("gyro") || has("__gyro")) {
    const bool plain = has("gyro");
    const Value gyro = get(plain ? "gyro" : "__gyro");
    if (!Call(is_struct, gyro).Truthy()) Call(__input_error, "Player ", index, " gyro parameters are corrupted");
    if (plain) set("__gyro", gyro);
    // The axes are whole codes; JSON gives them back as reals.
    const auto axisCode = [&](const char* field) {
      const Value v = Call(variable_struct_get, gyro, field);
      return Call(is_numeric, v).Truthy() ? Value(int64_t(v.Real())) : v;
    };
    gyroAxisX = axisCode(plain ? "axis_x" : "__axis_x");
    gyroAxisY = axisCode(plain ? "axis_y" : "__axis_y");
    gyroSensitivityX = Call(variable_struct_get, gyro, plain ? "sensitivity_x" : "__sensitivity_x");
    gyroSensitivityY = Call(variable_struct_get, gyro, plain ? "sensitivity_y" : "__sensitivity_y");
  } else {
    Call(__input_trace, "Warning! Player ", index, " gyro parameters not found, using defaults");
  }

  Value typeOverride;
  if (has("gamepad_type_override")) set("__gamepad_type_override", get("gamepad_type_override"));
  if (has("__gamepad_type_override")) {
    typeOverride = get("__gamepad_type_override");
    if (typeOverride.Kind() == KIND_PTR && typeOverride.Raw()->ptr == nullptr) typeOverride = Value();
    if (!typeOverride.IsUndefined() && !Call(is_string, typeOverride).Truthy())
      Call(__input_error, "Player ", index, " gamepad type override is corrupted");
  } else {
    Call(__input_trace, "Warning! Player ", index, " gamepad type override not found, defaulting to <undefined>");
  }

  // The two strengths and the cursor inversion: the plain name is copied to the underscored one.
  const auto setting = [&](const char* plain, const char* underscored, FunctionName& kindTest, const char* corrupted,
                           const char* missing, const Value& fallback) {
    if (has(plain)) set(underscored, get(plain));
    if (!has(underscored)) {
      Call(__input_trace, "Warning! Player ", index, missing);
      return fallback;
    }
    const Value v = get(underscored);
    if (!Call(kindTest, v).Truthy()) Call(__input_error, "Player ", index, corrupted);
    return v;
  };
  const Value vibration = setting("vibration_strength", "__vibration_strength", is_numeric,
                                  " vibration strength is corrupted", " vibration strength not found, defaulting to 1", 1.0);
  const Value trigger =
      setting("trigger_effect_strength", "__trigger_effect_strength", is_numeric, " trigger effect strength is corrupted",
              " trigger effect strength not found, defaulting to 1", 1.0);
  const Value inverted = setting("cursor_inverted", "__cursor_inverted", is_bool, " cursor inversion is corrupted",
                                 " cursor inversion not found, defaulting to <false>", false);

  // Everything passed: store it.
  for (int i = 0; i < profileCount; ++i) StoreProfile(*this, profileNames[i], stagedProfiles[size_t(i)]);
  const Value playerThresholds = Self(__axis_thresholds_dict);
  for (int i = 0; i < axisCount; ++i) Call(variable_struct_set, playerThresholds, axes[i], stagedThresholds[size_t(i)]);
  Self(__gyro_axis_x) = gyroAxisX;
  Self(__gyro_axis_y) = gyroAxisY;
  Self(__gyro_sensitivity_x) = gyroSensitivityX;
  Self(__gyro_sensitivity_y) = gyroSensitivityY;
  Self(__gamepad_type_override) = typeOverride;
  Self(__vibration_strength) = vibration;
  Self(__trigger_effect_strength) = trigger;
  Self(__cursor_inverted) = inverted;
}

}  // namespace bw::game::input_profile_transfer
