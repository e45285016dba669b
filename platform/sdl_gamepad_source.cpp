#include "platform/sdl_gamepad_source.h"

#include <SDL.h>

#include <cstring>
#include <map>

namespace bw::sdl_gamepad_source_detail {

std::map<SDL_JoystickID, SDL_Joystick*> g_open;

bool Start() {
  constexpr Uint32 kSystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
  return SDL_WasInit(kSystems) == kSystems || SDL_InitSubSystem(kSystems) == 0;
}

}  // namespace bw::sdl_gamepad_source_detail

namespace bw {

namespace sgs = sdl_gamepad_source_detail;

int32_t GamepadSource_Count() {
  if (!sgs::Start()) return 0;
  SDL_JoystickUpdate();
  return SDL_NumJoysticks();
}

bool GamepadSource_Read(int32_t index, RawPad* out) {
  if (!sgs::Start() || index < 0 || index >= SDL_NumJoysticks()) return false;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  SDL_Joystick*& joy = sgs::g_open[id];
  if (joy == nullptr) joy = SDL_JoystickOpen(index);
  if (joy == nullptr) return false;
  const SDL_JoystickGUID guid = SDL_JoystickGetGUID(joy);
  std::memcpy(out->guid, guid.data, 16);
  const char* name = SDL_JoystickName(joy);
  out->name = name != nullptr ? name : "";
  out->axes.resize(static_cast<size_t>(SDL_JoystickNumAxes(joy) > 0 ? SDL_JoystickNumAxes(joy) : 0));
  for (size_t a = 0; a < out->axes.size(); ++a) {
    const int v = SDL_JoystickGetAxis(joy, static_cast<int>(a));
    out->axes[a] = v < 0 ? static_cast<float>(v) / 32768.0f : static_cast<float>(v) / 32767.0f;
  }
  out->buttons.resize(static_cast<size_t>(SDL_JoystickNumButtons(joy) > 0 ? SDL_JoystickNumButtons(joy) : 0));
  for (size_t b = 0; b < out->buttons.size(); ++b)
    out->buttons[b] = SDL_JoystickGetButton(joy, static_cast<int>(b)) ? 1.0f : 0.0f;
  out->hats.resize(static_cast<size_t>(SDL_JoystickNumHats(joy) > 0 ? SDL_JoystickNumHats(joy) : 0));
  for (size_t h = 0; h < out->hats.size(); ++h) out->hats[h] = SDL_JoystickGetHat(joy, static_cast<int>(h));
  return true;
}

std::string GamepadSource_SdlMapping(int32_t index) {
  if (!sgs::Start() || index < 0 || index >= SDL_NumJoysticks()) return "";
  char* text = SDL_GameControllerMappingForDeviceIndex(index);
  std::string out = text != nullptr ? text : "";
  SDL_free(text);
  return out;
}

void GamepadSource_CloseAll() {
  for (auto& [id, joy] : sgs::g_open)
    if (joy != nullptr) SDL_JoystickClose(joy);
  sgs::g_open.clear();
}

}  // namespace bw
