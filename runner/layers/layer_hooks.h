#pragma once
// What the layer routines ask of the floors above them once an element joins or leaves a room:
// making and ending what an element stands for (a sequence's instance, a particle system made
// from its asset, the instance an instance element names) and destroying the instance of a
// removed instance element. runner/room fills it at start-up (Rooms_FillLayerHooks, from
// Runner_FillRuntimeHooks); each entry says what it answers while empty, so the layers also run
// alone.

#include <cstdint>

struct CRoom;
struct RoomLayer;
struct LayerElement;

namespace bw {

struct LayerHooks {
  // runner/room (RoomLayers_InstantiateElement): an element added with `instantiate` is made
  // live. Empty: it stays as it is, not instantiated.
  void (*instantiateElement)(CRoom* room, RoomLayer* layer, LayerElement* element) = nullptr;
  // runner/room (RoomLayers_ReleaseElement): an element about to be destroyed lets go of what
  // its instantiation made. Empty: nothing is released.
  void (*releaseElement)(CRoom* room, LayerElement* element) = nullptr;
  // runner/room, through runner/instance: the instance of that id, if it still exists, is
  // destroyed as a script destroys it (its destroy event runs). Empty: the instance stays.
  void (*destroyInstance)(int32_t instanceId) = nullptr;
};

LayerHooks& Layers_Hooks();

}  // namespace bw
