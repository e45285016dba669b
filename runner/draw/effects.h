#pragma once
// Layer effects: the effect instances scripts and room layers hold (object kind 22), each fronting
// a host object whose members are the effect's parameter values (a filter host, or the struct an
// effect's constructor script built), and the effects manager that keeps the descriptions, makes
// instances, attaches them to room layers, steps them every frame and lends temporary surfaces
// to the filters that draw through them.

#include <cstdint>
#include <vector>

#include "runner/draw/effect_description.h"
#include "runner/value/heap/vx_object.h"

struct CRoom;
struct ShaderAsset;
struct RoomLayer;
class CInstance;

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
  // The host's member becomes the values read from raw data: 4-byte floats or ints, bool bytes,
  // or (samplers) text pointers naming sprites. Count 2 or more gives an array.
  void SetParameterFromData(const char* name, int32_t type, int32_t count, const void* data);

  VxObjectBase* host = nullptr;
  const EffectDescription* description = nullptr;
  int32_t serial = 0;
  int32_t lastSteppedFrame = -1;
};

class EffectsManager {
 public:
  // The description of a type name: registered, else parsed from a global "<type>_info" string,
  // else a default made from the name; the latter two are kept. Never null.
  static const EffectDescription* GetDescription(const char* typeName);
  // Registers a description under a type name. A type described again keeps its record, which
  // takes the new contents, so instances made from it never point at a freed description.
  static void AddDescription(const char* typeName, EffectDescription description);
  // The shaders of the filters described so far, each once, in the order they were described (a
  // filter whose shader does not exist is left out).
  static std::vector<ShaderAsset*> FilterShaders();
  // An instance of the type with its host, or null when the type names no shader (filters) or
  // no constructor script (effects).
  static EffectInstance* CreateInstance(const char* typeName);
  // Once per game: the shared constructor instance, then the effects of the layers of every room
  // given (the room table is the rooms', a floor above: Room_InitEffects; null entries are
  // passed over).
  static void Init(const std::vector<CRoom*>& rooms);
  // Game end: effects off the layers of every room given (Room_ClearEffects), pooled surfaces
  // freed.
  static void Clear(const std::vector<CRoom*>& rooms);
  // Attaches a layer's effect from its room data record, or from its "effect_"/"filter_" name.
  static void SetupLayerEffect(CRoom* room, RoomLayer* layer);
  // Once per frame in the update: enable flags, each effect's "step", idle surfaces expire.
  static void Step(CRoom* room);
  // A pooled surface of that size, marked in use (made when none is free); -1 when none can be
  // made.
  static int32_t AcquireTempSurface(int32_t width, int32_t height);
  static void ReleaseTempSurface(int32_t surfaceId);
  static int32_t FrameCounter();
};

namespace bw {
// The routines behind the parameter built-ins. Without a host or a description they answer
// null or false and change nothing.
// The host's value of a listed parameter (made undefined when missing); null for a name the
// description does not list.
RValue* FX_GetParameter(EffectInstance* instance, const char* name);
// A new array of the parameter names into result; result unchanged without parameters.
void FX_GetParameterNames(EffectInstance* instance, RValue* result);
// A new struct ("EffectParameterObject") holding every listed parameter; null without any.
VxObjectBase* FX_GetParameters(EffectInstance* instance);
// The host's "bwAffectsSingleLayerOnly" member, null when it has none.
RValue* FX_GetSingleLayer(EffectInstance* instance);
// The host's member of a listed parameter becomes a copy of the value; false otherwise.
bool FX_SetParameter(EffectInstance* instance, const char* name, const RValue* value);
// Every listed parameter the struct has is copied onto the host; false without parameters.
bool FX_SetParameters(EffectInstance* instance, VxObjectBase* values);
// The object's own value slot of a member it has (found says whether), else null.
RValue* Struct_GetMemberSlot(VxObjectBase* object, const char* name, bool* found);

// True for a struct value (kind 6) whose object is an effect instance.
bool FX_IsEffectInstance(const RValue* value);
// The host of a value that holds an effect instance, else null.
VxObjectBase* FX_GetFilterHost(const RValue* value);
// Calls the host's member of that name when it holds a method (self = the host); the result is
// dropped. Nothing for a null host or a missing or non-method member.
void FX_CallHostMethod(VxObjectBase* host, const char* name, int argc, RValue* args);
// The named host method of every effect on the room's effect layers (the current room when
// null), in list order; only visible layers when asked.
void FX_BroadcastRoomEvent(const char* name, CRoom* room, bool visibleOnly);

// Room drawing around a layer: the layer's effect host is told that the layer begins (before
// its elements are drawn) or ends (after them, once the layer's own shader is reset), as calls
// of the draw event being run (event type 8 and that number). Nothing unless the layer holds an
// effect instance and its effect is enabled.
void Draw_EffectsDrawLayerBegin(RoomLayer* layer, int32_t drawEventNumber);
void Draw_EffectsDrawLayerEnd(RoomLayer* layer, int32_t drawEventNumber);

// Test support: every description forgotten, pool and frame counter reset. Instances still
// alive must not be used afterwards.
void Draw_EffectsResetForTests();
// The serial number the next instance gets.
int32_t& Draw_EffectInstanceNextSerial();
// Every pooled temporary surface freed and the pool emptied.
void Draw_EffectTempSurfacesFreeAll();
// The frame counter back to 0.
void Draw_EffectFramesReset();
}  // namespace bw
