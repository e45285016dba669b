/*
 * Keeps a script's wallpaper settings and subscriptions in step with a peer over one TCP
 * connection, as JSON messages behind 4-byte lengths. Process drives the link: it connects, pings,
 * flushes queued bytes and passes what arrives through HandleBytes to HandleMessage, which
 * replaces the stored value and notifies the instances. The script functions go the other way:
 * they check their argument, rebuild the stored state and send it. That state lives here rather
 * than in the manager, so it outlasts a lost connection and is sent again when the peer reports
 * "connected".
 */
#include "runner/net/wallpaper_link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runner/json/json_convert.h"
#include "platform/monotonic_clock.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Event subtypes that PerformAll passes to the instances: the first when the config is set,
// updated or reset, the second when subscription data arrives.
constexpr int32_t kConfigChanged = 79;
constexpr int32_t kSubscriptionData = 81;

// Owned here. While it is null SendText sends nothing and wallpaper_set_subscriptions returns at
// once, but wallpaper_set_config still stores its config.
NetworkManager* g_manager = nullptr;

// The stored state. Holders are structs pinned in the global object container while stored.
std::string g_definitionMessage;
// The config as the script defined it, kept as text so that later updates cannot alter it; a reset
// parses it afresh.
std::string g_initialConfig;
std::string g_subscriptionsMessage;
// Null until wallpaper_set_config succeeds; updates that come earlier are ignored by ApplyTo.
VxObjectBase* g_configHolder = nullptr;
VxObjectBase* g_subscriptionHolder = nullptr;
// Whether the last accepted subscription list named "desktop_mouse".
bool g_desktopMouse = false;

void NewStruct(RValue* out) {
  out->flags = 0;
  RValue_InitNewStruct(out);
}

void SetText(VxObjectBase* object, const char* name, const char* text) {
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, text);
  VxObjectBase::SetValue(object, name, &v, 0);
  RValue_Release(&v);
}

// Calls the script built-in directly, without instances. The text is copied out before its value
// is released; a result without text becomes "", which SendText drops.
std::string Stringify(RValue* value) {
  RValue text;
  text.flags = 0;
  Value_InitUndefined(&text);
  json_stringify(text, nullptr, nullptr, 1, value);
  std::string out = Value_StringText(&text) ? Value_StringText(&text) : "";
  RValue_ReleaseIfRef(&text);
  return out;
}

// {"type": type, "value": value}, pinned.
VxObjectBase* MakeHolder(const char* type, const RValue* value) {
  RValue holder;
  NewStruct(&holder);
  SetText(holder.obj, "type", type);
  VxObjectBase::SetValue(holder.obj, "value", value, 0);
  GlobalObjectContainer_Add(holder.obj);
  return holder.obj;
}

// Undoes MakeHolder's pin and clears the caller's pointer, so a second call does nothing.
void DropHolder(VxObjectBase** holder) {
  if (*holder != nullptr) GlobalObjectContainer_Remove(*holder);
  *holder = nullptr;
}

// The config holder already has the shape of a message, {"type": "config", "value": {...}}, so its
// JSON can be sent as it is.
std::string HolderText(VxObjectBase* holder) {
  RValue v;
  v.flags = 0;
  v.kind = KIND_OBJECT;
  v.obj = holder;
  return Stringify(&v);
}

void PerformAll(int32_t subtype) {
  if (Value_RuntimeHooks().asyncDispatchToInstances != nullptr) Value_RuntimeHooks().asyncDispatchToInstances(subtype);
}

// Send's result is not needed here: Process drops a failed connection, and the "connected" message
// of the next one has the stored state sent again.
void SendText(const std::string& text) {
  if (g_manager == nullptr || text.empty()) return;
  g_manager->Send(text.c_str(), static_cast<int32_t>(text.size()));
}

// Tests the value's kind only; HandleMessage also checks objectKind, since a packet has to be a
// struct and no other kind of object.
bool IsStruct(const RValue* v) { return v->Kind() == KIND_OBJECT && v->obj != nullptr; }

// The holder's "value" becomes the new struct and every instance hears of it.
void ApplyTo(VxObjectBase* holder, const RValue* value, int32_t subtype) {
  if (holder == nullptr) return;
  if (!IsStruct(value)) {
    Runtime_ReportError("Error in LiveWallpaper config update. Expected object as argument.");
    return;
  }
  RValue* current = VxObjectBase::FindSlotByName(holder, "value");
  if (current == nullptr || !IsStruct(current)) return;
  // Replaces the whole struct and merges nothing: {"a": 1, "b": 2} updated with {"a": 5} leaves
  // {"a": 5}. It is stored before the event, so that handlers read the new value.
  VxObjectBase::SetValue(holder, "value", value, 0);
  PerformAll(subtype);
}

// Gives undefined while nothing is stored. The result is true in either case, so reading the
// variable early is not an error.
bool GetHolderValue(VxObjectBase* holder, RValue* out) {
  Value_InitUndefined(out);
  if (holder == nullptr) return true;
  if (RValue* v = VxObjectBase::FindSlotByName(holder, "value")) RValue_CopyInit(out, v);
  return true;
}

bool GetConfig(CInstance*, int32_t, RValue* out) { return GetHolderValue(g_configHolder, out); }
bool GetSubscriptionData(CInstance*, int32_t, RValue* out) { return GetHolderValue(g_subscriptionHolder, out); }

}  // namespace
}  // namespace bw

NetworkManager::NetworkManager(int32_t p) : port(p) {}

NetworkManager::~NetworkManager() { DropSocket(); }

// The queue goes with the socket: it may begin in the middle of a message, and a new peer would
// take those bytes for a length.
void NetworkManager::DropSocket() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  connecting_ = false;
  pending_.clear();
}

void NetworkManager::Connect() {
  if (fd_ >= 0) return;
  // One socket for both address families, without waiting, without delaying small writes.
  const int fd = socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    bw::Value_MainConsolePrintf("Error connecting socket to %s:%i. Error code: %i, errno: %i!\n", host.c_str(), port, -1,
                           errno);
    return;
  }
  // IPV6_V6ONLY has to be off for the IPv6 socket to reach an IPv4 peer through the mapped address
  // built below.
  int off = 0, on = 1;
  setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &readSize, sizeof readSize);
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &readSize, sizeof readSize);
  bw::Value_MainConsolePrintf("Connecting to %s:%i...\n", host.c_str(), port);
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_port = htons(static_cast<uint16_t>(port));
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    // The IPv4 address as an IPv4-mapped IPv6 one.
    address.sin6_addr.s6_addr[10] = 0xff;
    address.sin6_addr.s6_addr[11] = 0xff;
    std::memcpy(&address.sin6_addr.s6_addr[12], &v4, 4);
  } else if (inet_pton(AF_INET6, host.c_str(), &address.sin6_addr) != 1) {
    address.sin6_addr = in6addr_loopback;
  }
  const int result = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // EINPROGRESS is the normal answer of a non-blocking connect. fd_ is set only past this test, so
  // after any other error the manager still counts as unconnected and a later ping tries again.
  if (result < 0 && errno != EINPROGRESS) {
    bw::Value_MainConsolePrintf("Error connecting socket to %s:%i. Error code: %i, errno: %i!\n", host.c_str(), port,
                           result, errno);
    close(fd);
    return;
  }
  fd_ = fd;
  connecting_ = result < 0;
}

// Hands queued bytes to the socket; false when the socket failed (refused, reset, closed).
bool NetworkManager::Flush() {
  if (connecting_) {
    pollfd p{fd_, POLLOUT, 0};
    if (poll(&p, 1, 0) <= 0) return true;  // still being made
    // Being writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return false;
    connecting_ = false;
  }
  size_t sent = 0;
  while (sent < pending_.size()) {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE, which
    // ends the process by default.
    const ssize_t n = send(fd_, pending_.data() + sent, pending_.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      // The system's buffer is full: the rest stays queued for the next Flush. With 20 bytes
      // queued and 12 taken, the last 8 move to the front.
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));
  return true;
}

// Queues the message behind its length, lowest byte first (300 gives 2C 01 00 00), and tries to
// flush. A positive result means queued, not necessarily sent, and counts the prefix. On failure
// the socket stays open; dropping it is left to Process.
int32_t NetworkManager::Send(const char* text, int32_t length) {
  if (fd_ < 0 || length < 0) return -1;
  const uint32_t n = static_cast<uint32_t>(length);
  const char prefix[4] = {char(n & 0xff), char((n >> 8) & 0xff), char((n >> 16) & 0xff), char(n >> 24)};
  pending_.insert(pending_.end(), prefix, prefix + 4);
  pending_.insert(pending_.end(), text, text + length);
  return Flush() ? length + 4 : -1;
}

// One step of the link, to be called repeatedly; it does not wait for the peer. Connecting happens
// only when a ping is due, so after a failure the next attempt comes a full pingInterval
// (microseconds) later.
void NetworkManager::Process() {
  const int64_t now = Platform_TimeMicroseconds();
  if (now - lastPing_ >= pingInterval) {
    // Set before connecting, so that a failed attempt also uses up the interval instead of being
    // repeated on the next call.
    lastPing_ = now;
    if (fd_ < 0) Connect();
    if (fd_ < 0) return;
    static const char kPing[] = "{\"type\": \"ping\"}";
    // The NUL is left out: 16 bytes of text, for which Send returns 20. While the connection is
    // still being made, the ping waits in the queue.
    const int32_t result = Send(kPing, static_cast<int32_t>(sizeof kPing - 1));
    if (result < 0) {
      bw::Value_MainConsolePrintf("Error sending packet. Error code: %i!\n", result);
      DropSocket();
      return;
    }
  }
  if (fd_ < 0) return;
  // Needed even after a ping: bytes left over from earlier sends go out here on calls when no ping
  // is due.
  if (!Flush()) {
    bw::Value_MainConsolePrintf("Error sending packet. Error code: %i!\n", -1);
    DropSocket();
    return;
  }
  if (connecting_) return;
  int waiting = 0;
  // Returns before the read buffer is allocated when nothing is waiting.
  if (ioctl(fd_, FIONREAD, &waiting) != 0 || waiting <= 0) return;
  // What arrives in this call; a message not complete by the end of the reads is dropped.
  std::vector<char> bytes;
  std::vector<char> chunk(static_cast<size_t>(readSize));
  // The limit is tested before each read, so the total can pass kMaxMessage by less than one
  // chunk.
  while (bytes.size() < static_cast<size_t>(kMaxMessage)) {
    const ssize_t n = recv(fd_, chunk.data(), chunk.size(), 0);
    // An empty socket, a close by the peer and an error all end the loop alike; the bytes read
    // before are still handled.
    if (n <= 0) break;
    bw::Value_MainConsolePrintf("NetworkManager::Process, read %i bytes.\n", static_cast<int>(n));
    bytes.insert(bytes.end(), chunk.data(), chunk.data() + n);
  }
  HandleBytes(bytes.data(), bytes.size());
}

void NetworkManager::HandleBytes(const char* bytes, size_t size) {
  size_t at = 0;
  while (size - at >= 4) {
    int32_t n;
    std::memcpy(&n, bytes + at, 4);
    // A count that no message can have leaves the rest of these bytes unread.
    if (n < 0 || n > kMaxMessage) break;
    // n must be known not to be negative here: -1 as a size_t plus 4 wraps round to 3 and would
    // pass. With n = 16, 20 bytes are enough and 19 end the loop.
    if (size - at < static_cast<size_t>(n) + 4) break;
    const std::string text(bytes + at + 4, static_cast<size_t>(n));
    at += static_cast<size_t>(n) + 4;
    bw::Value_MainConsolePrintf("NetworkManager::Process, processing message of %i bytes: %s.\n", n, text.c_str());
    HandleMessage(text.c_str());
  }
}

// Acts on one message by its "type"; an unknown type, or one that is not text, is ignored.
void NetworkManager::HandleMessage(const char* text) {
  RValue message;
  message.flags = 0;
  bw::Value_InitUndefined(&message);
  if (!bw::JSON_ParseText(&message, text)) {
    bw::Runtime_ReportError("JSON parse error of packet.");
    return;
  }
  // Releases the message on every way out below. type and value point into it, so it has to
  // outlive the handlers.
  struct Release {
    RValue* v;
    ~Release() { bw::RValue_ReleaseIfRefNoThrow(v); }
  } release{&message};
  if (!bw::IsStruct(&message) || message.obj->objectKind != OBJECT_KIND_STRUCT) {
    bw::Runtime_ReportError("Unsupported structure of packet.");
    return;
  }
  RValue* typeSlot = VxObjectBase::FindSlotByName(message.obj, "type");
  const char* type = typeSlot ? bw::Value_StringText(typeSlot) : nullptr;
  if (type == nullptr) return;
  RValue* value = VxObjectBase::FindSlotByName(message.obj, "value");
  const bool hasValue = value != nullptr && value->Kind() != KIND_UNDEFINED && value->Kind() != KIND_UNSET;
  if (std::strcmp(type, "config_update") == 0) {
    if (hasValue) bw::Wallpaper_ApplyConfigUpdate(value);
  } else if (std::strcmp(type, "config_reset") == 0) {
    bw::Wallpaper_ResetConfig();
  } else if (std::strcmp(type, "connected") == 0) {
    // The peer's config is applied first, so the config sent back just below already contains it.
    if (hasValue) bw::Wallpaper_ApplyConfigUpdate(value);
    bw::Wallpaper_SendConfigDefinition();
    bw::Wallpaper_SendConfig();
    bw::Wallpaper_SendSubscriptions();
  } else if (std::strcmp(type, "subscription_data") == 0) {
    if (hasValue) bw::Wallpaper_ApplySubscriptionData(value);
  }
}

// Deletes any earlier manager, so pointers to that one become invalid. Nothing is connected yet;
// Process does that.
NetworkManager* bw::NetworkManager_Create(int32_t port) {
  delete bw::g_manager;
  bw::g_manager = new NetworkManager(port);
  return bw::g_manager;
}

NetworkManager* bw::Net_NetworkManagerGet() { return bw::g_manager; }

void bw::Net_NetworkManagerDestroy() {
  delete bw::g_manager;
  bw::g_manager = nullptr;
}

// Turns the definition array into a struct of names and values, calling itself for sections: a
// section "look" whose children hold "speed" with value 2 gives {"look": {"speed": 2}}. The caller
// must have checked that definition is an array and into a struct. On false, into may be partly
// filled and should be discarded.
bool bw::WallpaperConfig_Build(RValue* into, const RValue* definition) {
  const ScriptArray* array = definition->arr;
  const int32_t count = array ? array->length : 0;
  for (int32_t i = 0; i < count; ++i) {
    const RValue* member = &array->elements[i];
    if (!bw::IsStruct(member)) {
      Runtime_ReportError("Error in LiveWallpaper config definition. Array members should be objects.");
      return false;
    }
    // Treats a member that is missing, unset or undefined alike, as null.
    auto read = [&](const char* name) -> const RValue* {
      const RValue* v = VxObjectBase::FindSlotByName(member->obj, name);
      return v && v->Kind() != KIND_UNSET && v->Kind() != KIND_UNDEFINED ? v : nullptr;
    };
    const RValue* type = read("type");
    const RValue* nameValue = read("name");
    const RValue* value = read("value");
    const RValue* children = read("children");
    const char* name = nameValue ? bw::Value_StringText(nameValue) : nullptr;
    const char* typeText = type ? bw::Value_StringText(type) : nullptr;
    if (typeText && std::strcmp(typeText, "section") == 0 && children) {
      if (children->Kind() != KIND_ARRAY) {
        Runtime_ReportError("Error in LiveWallpaper config definition. Expected array in children property in section.");
        return false;
      }
      RValue section;
      bw::NewStruct(&section);
      if (!WallpaperConfig_Build(&section, children)) return false;
      // A section without a name is still checked, but its values are left out of the result.
      if (name) VxObjectBase::SetValue(into->obj, name, &section, 0);
      continue;
    }
    // Entries lacking a name or a value add nothing and are no error; a section without children
    // also ends up here.
    if (name == nullptr || value == nullptr) continue;
    switch (value->Kind()) {
      case KIND_REAL:
      case KIND_BOOL:
      case KIND_INT32:
      case KIND_INT64:
      case KIND_STRING:
        VxObjectBase::SetValue(into->obj, name, value, 0);
        break;
      default:
        Runtime_ReportError("Error in LiveWallpaper config definition. Unsupported value of property '%s' of kind '%i'.",
                                 name, static_cast<int>(value->Kind()));
        return false;
    }
  }
  return true;
}

void bw::Wallpaper_ApplyConfigUpdate(const RValue* value) { bw::ApplyTo(bw::g_configHolder, value, bw::kConfigChanged); }

void bw::Wallpaper_ApplySubscriptionData(const RValue* value) {
  bw::ApplyTo(bw::g_subscriptionHolder, value, bw::kSubscriptionData);
}

// Goes through the same path as an update from the peer, so instances get the same event, then
// sends the result because the peer does not hold it yet.
void bw::Wallpaper_ResetConfig() {
  RValue initial;
  initial.flags = 0;
  bw::Value_InitUndefined(&initial);
  if (!bw::JSON_ParseText(&initial, bw::g_initialConfig.c_str())) {
    Runtime_ReportError("JSON parse error of LiveWallpaper config update.");
    return;
  }
  Wallpaper_ApplyConfigUpdate(&initial);
  bw::RValue_ReleaseIfRef(&initial);
  Wallpaper_SendConfig();
}

void bw::Wallpaper_SendConfig() {
  if (bw::g_configHolder != nullptr) bw::SendText(bw::HolderText(bw::g_configHolder));
}

void bw::Wallpaper_SendConfigDefinition() { bw::SendText(bw::g_definitionMessage); }

void bw::Wallpaper_SendSubscriptions() { bw::SendText(bw::g_subscriptionsMessage); }

void wallpaper_set_config(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (args[0].Kind() != KIND_ARRAY) {
    bw::Runtime_ReportError("Error in LiveWallpaper config definition. Expected array.");
    return;
  }
  RValue built;
  bw::NewStruct(&built);
  // Built before any stored state is touched, so a faulty definition leaves the previous config in
  // force.
  if (!bw::WallpaperConfig_Build(&built, &args[0])) {
    bw::Runtime_ReportError("Error parsing LiveWallpaper initial config.");
    return;
  }
  bw::g_definitionMessage.clear();
  bw::g_initialConfig.clear();
  bw::DropHolder(&bw::g_configHolder);
  RValue definition;
  bw::NewStruct(&definition);
  bw::SetText(definition.obj, "type", "config_definition");
  VxObjectBase::SetValue(definition.obj, "value", &args[0], 0);
  bw::g_definitionMessage = bw::Stringify(&definition);
  bw::g_configHolder = bw::MakeHolder("config", &built);
  bw::g_initialConfig = bw::Stringify(&built);
  // Raised once holder and texts are in place, so a handler that reads wallpaper_config or causes
  // a reset finds the new config.
  bw::PerformAll(bw::kConfigChanged);
  bw::Wallpaper_SendConfigDefinition();
  bw::Wallpaper_SendConfig();
}

void wallpaper_set_subscriptions(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (bw::g_manager == nullptr) return;
  if (args[0].Kind() != KIND_ARRAY) {
    bw::Runtime_ReportError("Error in LiveWallpaper subscriptions definition. Array members should be strings.");
    return;
  }
  const ScriptArray* array = args[0].arr;
  const int32_t count = array ? array->length : 0;
  bool desktopMouse = false;
  // A copy: the message keeps the names as they are now.
  RValue names;
  names.flags = 0;
  bw::Value_InitUndefined(&names);
  bw::RValue_CopyInit(&names, &args[0]);
  for (int32_t i = 0; i < count; ++i) {
    const char* name = bw::Value_StringText(&array->elements[i]);
    if (name == nullptr) {
      bw::RValue_ReleaseIfRef(&names);
      bw::Runtime_ReportError("Error in LiveWallpaper subscriptions definition. Array members should be strings.");
      return;
    }
    if (std::strcmp(name, "desktop_mouse") == 0) desktopMouse = true;
  }
  // Set only after every name has passed, so a refused list changes nothing.
  bw::g_desktopMouse = desktopMouse;
  RValue inner, outer;
  bw::NewStruct(&inner);
  bw::SetText(inner.obj, "subscriber", "win_runner");
  VxObjectBase::SetValue(inner.obj, "subscriptions", &names, 0);
  bw::RValue_ReleaseIfRef(&names);
  bw::NewStruct(&outer);
  bw::SetText(outer.obj, "type", "subscriptions");
  VxObjectBase::SetValue(outer.obj, "value", &inner, 0);
  bw::g_subscriptionsMessage = bw::Stringify(&outer);
  // Data from the previous subscriptions is discarded. Starting with an empty struct lets the
  // variable read as a struct, and ApplyTo accept data, before any has arrived.
  RValue empty;
  bw::NewStruct(&empty);
  bw::DropHolder(&bw::g_subscriptionHolder);
  bw::g_subscriptionHolder = bw::MakeHolder("subscription_data", &empty);
  bw::Wallpaper_SendSubscriptions();
}

void bw::Wallpaper_RegisterFunctions() {
  Function_Add("wallpaper_set_config", wallpaper_set_config, 1);
  Function_Add("wallpaper_set_subscriptions", wallpaper_set_subscriptions, 1);
}

void bw::Wallpaper_RegisterVariables() {
  Variable_Add("wallpaper_config", bw::GetConfig, nullptr);
  Variable_Add("wallpaper_subscription_data", bw::GetSubscriptionData, nullptr);
}

namespace bw {

bool Net_WallpaperDesktopMouse() { return g_desktopMouse; }

void Net_WallpaperReadConfig(RValue* out) { GetHolderValue(g_configHolder, out); }

void Net_WallpaperReadSubscriptionData(RValue* out) { GetHolderValue(g_subscriptionHolder, out); }

// Forgets the stored state but leaves the manager alone: the link may go on pinging, and a
// "connected" message without a value then has nothing to send back.
void Net_WallpaperReset() {
  g_definitionMessage.clear();
  g_initialConfig.clear();
  g_subscriptionsMessage.clear();
  DropHolder(&g_configHolder);
  DropHolder(&g_subscriptionHolder);
  g_desktopMouse = false;
}

}  // namespace bw
