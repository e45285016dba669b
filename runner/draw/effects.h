#pragma once
// Effect descriptions, effect instances and the effects manager as
// far as the effect built-ins reach them. An effect instance (object kind 22) fronts a host object
// whose members are the effect's parameter values; the description lists which parameters exist.
// Left to the drawing subsystem: the FEDS reader and info-text parsing, filter hosts with their
// shaders, script effects built by their constructor, rendering, stepping and temporary surfaces.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/value/vx_object.h"

struct EffectParameterInfo {
  enum Type : int32_t { kFloat = 1, kInt = 2, kBool = 3, kSampler = 4 };
  std::string name;
  Type type = kFloat;
  int32_t elements = 1;
  int32_t arraySize = 0;
  std::vector<double> defaults;  // empty: the parameter gets no member until it is set
};

struct EffectDescription {
  std::string name;
  int32_t kind = 0;  // 1 filter, 2 effect
  std::vector<EffectParameterInfo> parameters;
};

class EffectInstance : public VxObjectBase {
 public:
  EffectInstance(VxObjectBase* hostArg, const EffectDescription* descriptionArg);
  ~EffectInstance() override = default;

  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;
  void PrepareRelease() override;

  // Members of the host fill the parameters that have defaults.
  void InitParameters();
  // The host's value of a listed parameter (made undefined when missing); null for a name the
  // description does not list.
  RValue* GetParameter(const char* name);
  // The host's member of that name when it has one (listed or not), else null.
  RValue* FindParameter(const char* name);
  // A new array of the parameter names into result; result unchanged without parameters.
  void GetParameterNames(RValue* result);
  // A new struct ("EffectParameterObject") holding every listed parameter; null without any.
  VxObjectBase* GetParameters();
  // The host's member of a listed parameter becomes a copy of the value; false otherwise.
  bool SetParameter(const char* name, const RValue* value);
  // Every listed parameter the struct has is copied onto the host; false without parameters.
  bool SetParameters(VxObjectBase* values);
  // The host's member becomes the values read from raw data (type codes as EffectParameterInfo;
  // count 2 or more gives an array).
  void SetParameterRaw(const char* name, int32_t type, int32_t count, const void* data);

  VxObjectBase* host = nullptr;
  const EffectDescription* description = nullptr;
  int32_t serial = 0;
  int32_t lastSteppedFrame = -1;
};

class EffectsManager {
 public:
  // The description of a type name: registered, else a default (no parameters) made and kept.
  static const EffectDescription* GetDescription(const char* typeName);
  static void AddDescription(const char* typeName, EffectDescription description);
  // An instance of the type, or null. Until filter shaders and script effects exist, only types
  // whose description was registered (by the effect data) can be made.
  static EffectInstance* CreateInstance(const char* typeName, int32_t flags);
  // Forgets which types the effect data described (descriptions stay: instances point at them).
  static void Clear();
};

// True for a struct value (kind 6) whose object is an effect instance.
bool FX_IsEffectInstance(const RValue* value);
