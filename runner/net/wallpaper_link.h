#pragma once
// The live-wallpaper host link. In live-wallpaper mode ("-wallpaper") the game runs as a desktop
// wallpaper inside a host application on this machine, and the runner keeps a TCP link to it:
// it publishes the configuration definition and the current configuration, says which data it
// subscribes to, and receives configuration changes and subscription data. Scripts read them
// through `wallpaper_config` and `wallpaper_subscription_data` and hear of them through the
// "other" events 79 (configuration changed) and 81 (subscription data arrived), performed at
// once on every instance.
//
// Wire format, both ways: a 32-bit little-endian byte count n, then n bytes of JSON text. Reads
// are bounded per frame, and a message whose bytes have not all arrived by the end of a frame's
// reads is dropped, as is the rest of a read after a negative or oversized count.
//
// Linux has no wallpaper host; without one the connects fail (a console line every 10 s) and the
// built-ins and variables keep their answers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/value/heap/rvalue.h"

class NetworkManager {
 public:
  static constexpr int32_t kPort = 38183;
  static constexpr int64_t kPingInterval = 10000000;  // microseconds
  // The most a message may announce, and the most one Process call reads.
  static constexpr int32_t kMaxMessage = 16 << 20;

  explicit NetworkManager(int32_t port = kPort);
  ~NetworkManager();
  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  // Opens the connection when there is none (without waiting for it).
  void Connect();
  // Once per frame: the ping and reconnection every 10 s, then the messages that have arrived.
  void Process();
  // Sends one framed message: the bytes handed to the socket (queued while the connection is
  // still being made), or -1 without a socket or when the socket failed.
  int32_t Send(const char* text, int32_t length);
  // The messages framed in bytes read in one call, in order; an incomplete last one is dropped.
  void HandleBytes(const char* bytes, size_t size);
  void HandleMessage(const char* text);
  bool HasSocket() const { return fd_ >= 0; }
  // Test support: the next ping is due now.
  void PingNow() { lastPing_ = -kPingInterval; }

  int32_t readSize = 65536;
  std::string host = "127.0.0.1";
  int32_t port = kPort;
  int64_t pingInterval = kPingInterval;

 private:
  void DropSocket();
  bool Flush();
  int fd_ = -1;
  bool connecting_ = false;
  int64_t lastPing_ = 0;
  std::vector<char> pending_;  // bytes not yet taken by the socket
};

namespace bw {
// Made at start-up in live-wallpaper mode; live-wallpaper mode is exactly while it exists.
NetworkManager* NetworkManager_Create(int32_t port = NetworkManager::kPort);
NetworkManager* Net_NetworkManagerGet();
void Net_NetworkManagerDestroy();

// Builds a configuration struct (`into`, a struct value) from a definition array; false after
// its runtime error (when reporting returns).
bool WallpaperConfig_Build(RValue* into, const RValue* definition);
void Wallpaper_ApplyConfigUpdate(const RValue* value);
void Wallpaper_ApplySubscriptionData(const RValue* value);
void Wallpaper_ResetConfig();
void Wallpaper_SendConfig();
void Wallpaper_SendConfigDefinition();
void Wallpaper_SendSubscriptions();
// `wallpaper_set_config` and `wallpaper_set_subscriptions` (one argument each).
void Wallpaper_RegisterFunctions();
// The read-only variables `wallpaper_config` and `wallpaper_subscription_data`.
void Wallpaper_RegisterVariables();
}  // namespace bw

void wallpaper_set_config(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void wallpaper_set_subscriptions(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

namespace bw {
// Whether a subscription asked for the desktop mouse (the main loop's desktop-mouse mode).
bool Net_WallpaperDesktopMouse();
// What `wallpaper_config` and `wallpaper_subscription_data` read: the holders' "value", undefined
// while there is no holder.
void Net_WallpaperReadConfig(RValue* out);
void Net_WallpaperReadSubscriptionData(RValue* out);
// Forgets the stored configuration and subscriptions (end of a launch, tests).
void Net_WallpaperReset();
}  // namespace bw
