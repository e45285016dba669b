#pragma once
// What the debugger link knows of its IDE between two packets (the server, the connection, pause
// and stepping, the ping, the picked instance, the frame samples, the pending error), and the one
// way a reply goes out to a client. The link and each of its command families read and write
// this record; the link alone starts and stops the server that fills it.

#include <cstdint>
#include <string>
#include <vector>

class vxServer;
class vxSocket;

namespace bw {

struct DebugLinkState {
  vxServer* server = nullptr;
  bool connected = false;
  bool paused = false;
  bool waitForDebugger = false;
  bool quitRequested = false;
  bool restartPending = false;
  bool breakpointsReceived = false;
  bool outputCaptureOn = false;
  bool pingEnabled = false;
  std::string ideAddress;
  uint32_t idePort = 0;
  int32_t pingSocket = -1;
  int64_t lastPingTime = 0;
  int64_t lastServiceTime = 0;
  int32_t pickedInstance = -1;
  bool lastMouseState = false;
  int32_t stepKind = -1;  // -1 none, 0 into, 1 over, 2 out
  const char* stepSource = nullptr;
  int32_t stepLine = -1;
  int32_t stepDepth = 0;
  std::vector<float> frameSamples;  // at most 128 between two frame-status reads
  std::string pendingError;
  bool hasPendingError = false;
  int32_t pollCounter = 0;  // instructions since the interpreter last considered polling
};

// The one link of the process (the link's own file reads it by name, the others through Debug_Link).
extern DebugLinkState g_debugLink;
DebugLinkState& Debug_Link();

// Sends bytes to a debugger client; -1 for no client, otherwise what the socket's send answers.
int32_t Debug_SendBytes(vxSocket* client, const uint8_t* bytes, int32_t length);

}  // namespace bw
