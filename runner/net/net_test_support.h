/*
 * Lets a test call a network built-in by its script name, drive the poll by hand and read back
 * what was posted. CallNet finds the routine in the function registry and runs it. PumpUntil
 * repeats Network_Poll until a predicate holds, and PumpEvents builds on it, moving the events
 * TakeEvents unlinks into the caller's vector. NetFixture puts each test between a reset of the
 * connect settings and a network shutdown, with debug output gathered in one shared Console
 * string. Taking events empties the list, so a caller has to keep what it takes.
 */
#pragma once
// Test support for the network tests: the built-ins called by name, the debug console captured,
// the posted network events read back, and the poll pumped until something happens.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "runner/io/async_request.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/io/ds_access.h"
#include "runner/io/mutex.h"
#include "runner/net/network_builtins.h"
#include "runner/net/socket_table.h"
#include "runner/net/vx_server.h"
#include "runner/net/vx_socket.h"
#include "runner/value/function_registry.h"
#include "runner/value/runtime_hooks.h"

namespace bw::net_testing {

using testing_io::Num;
using testing_io::Str;

struct NetEvent {
  std::map<std::string, double> reals;
  std::map<std::string, std::string> texts;
  std::vector<uint8_t> bytes;  // the data event's buffer
  bool Has(const char* key) const { return reals.count(key) != 0 || texts.count(key) != 0; }
  // A missing key reads as -999 and not 0, so a comparison with an expected id, size or flag fails
  // when the event never carried the key.
  double operator[](const char* key) const {
    auto it = reals.find(key);
    return it == reals.end() ? -999 : it->second;
  }
  std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

inline std::string& Console() {
  static std::string text;
  return text;
}

inline testing_io::CallResult CallNet(const char* name, std::vector<RValue> args) {
  int id = -1;
  if (!Function_Find(name, &id)) {
    ADD_FAILURE() << name << " is not registered";
    return {};
  }
  const char* n = nullptr;
  BuiltinRoutine routine = nullptr;
  int argc = 0;
  Function_GetInfo(id, &n, &routine, &argc);
  return testing_io::Call(routine, std::move(args));
}

inline double N(const char* name, std::vector<RValue> args) { return CallNet(name, std::move(args)).real(); }

inline RValue BufferRef(int32_t index) {
  RValue r;
  Buffer_MakeReference(r, index);
  return r;
}

// A fixed buffer holding the bytes.
inline int32_t MakeBuffer(const std::string& bytes) {
  const int32_t index = Buffer_Create(static_cast<int32_t>(bytes.size()), 0, 1);
  IBuffer* b = Buffer_Get(index);
  if (!bytes.empty()) std::memcpy(b->m_pData, bytes.data(), bytes.size());
  b->m_UsedSize = static_cast<int32_t>(bytes.size());
  return index;
}

// Takes every posted network event off the request list, in posting order.
inline std::vector<NetEvent> TakeEvents() {
  std::vector<NetEvent> out;
  // Held until the function returns, so the list is detached, read and deleted as one step for
  // other users of the mutex.
  MutexHold hold(Async_HttpMutex());
  HTTP_REQ_CONTEXT* r = AsyncRequestList;
  AsyncRequestList = nullptr;
  while (r != nullptr) {
    HTTP_REQ_CONTEXT* next = r->m_pNext;
    auto* info = static_cast<AsyncEventInfo*>(r->m_pUserData);
    // m_pUserData is an AsyncEventInfo only for requests with this process function, so that is
    // tested before info is read. Other requests are not collected, yet they are cleaned up and
    // deleted below like the rest.
    if (r->m_Process == AsyncEventInfo_Process && info != nullptr && info->subtype == kNetworkEventSubtype) {
      NetEvent e;
      ds_access::MapForEach(
          info->map,
          [](void* user, const RValue* key, const RValue* value) {
            auto* ev = static_cast<NetEvent*>(user);
            const char* k = StringText(key);
            if (k == nullptr) return;
            // Text goes to texts. A reference is kept in reals as its low 32 bits, read as a
            // signed index, and other kinds are converted to a real.
            if (const char* t = StringText(value))
              ev->texts[k] = t;
            else if (value->Kind() != KIND_REF)
              ev->reals[k] = RValue_ToReal(value);
            else
              ev->reals[k] = static_cast<double>(static_cast<int32_t>(value->i64 & 0xFFFFFFFF));
          },
          &e);
      // Copied before m_Cleanup runs, so the event keeps its bytes whatever happens to the buffer.
      if (IBuffer* b = Buffer_Get(info->buffer)) e.bytes.assign(b->m_pData, b->m_pData + b->m_UsedSize);
      out.push_back(std::move(e));
    }
    if (r->m_Cleanup != nullptr) r->m_Cleanup(r);
    delete r;
    r = next;
  }
  return out;
}

// Polls (and waits a little between polls) until the predicate holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 2000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    Network_Poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One more check without a poll, for a predicate that came true during the last sleep.
  return done();
}

// Pumps until n events have arrived; they are collected into *events.
inline bool PumpEvents(std::vector<NetEvent>* events, size_t n, int ms = 2000) {
  return PumpUntil(
      [&] {
        // Events add up over the polls and on top of what *events already holds, so a test clears
        // the vector before it waits for a new count.
        for (auto& e : TakeEvents()) events->push_back(std::move(e));
        return events->size() >= n;
      },
      ms);
}

class NetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    int id = -1;
    // One name stands for the whole set. Registering clears the socket table, so it is done only
    // when the built-ins are not there yet.
    if (!Function_Find("network_create_socket", &id)) Network_RegisterBuiltins();
    Console().clear();
    previousConsole_ = Runtime_Hooks().debugConsoleWrite;
    Runtime_Hooks().debugConsoleWrite = [](const char* text) { Console() += text; };
    g_network_connect_timeout = 2000;
    g_network_async_connect = false;
    TakeEvents();
  }
  void TearDown() override {
    Network_Shutdown();
    // Taken after the shutdown, so events posted by it do not reach the next test.
    TakeEvents();
    Runtime_Hooks().debugConsoleWrite = previousConsole_;
  }
  static bool Printed(const std::string& text) { return Console().find(text) != std::string::npos; }
  // A server on an ephemeral port; its id and port.
  int32_t Server(const char* builtin, int kind, int max, int32_t* port) {
    const int32_t id = static_cast<int32_t>(N(builtin, {Num(kind), Num(0), Num(max)}));
    EXPECT_GE(id, 0) << Console();
    *port = id >= 0 && SocketTable[id].server != nullptr ? SocketTable[id].server->listener->port : -1;
    return id;
  }

 private:
  void (*previousConsole_)(const char*) = nullptr;
};

}  // namespace bw::net_testing
