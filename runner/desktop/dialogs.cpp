/*
 * Gathers the player's answers to text, question, message, login and file dialogs, either while
 * the caller waits or through queued asynchronous requests. Modal text, question and login calls
 * go through Ask, which tries the scripted answers first and then a message box or a form. An
 * asynchronous call puts a DialogRequest in g_queue: ShowNext asks the front one, Complete stores
 * the answer in the request and marks it finished, and DialogResult later turns it into the
 * event's map, drops it from the queue and shows the next. A queued text or login dialog can also
 * stay in g_showing, where Desktop_AsyncDialogDrawFrame advances it frame by frame until it is
 * answered.
 */
#include "runner/desktop/dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "platform/imgui_overlay.h"
#include "platform/message_box.h"
#include "platform/sdl_window.h"
#include "runner/async/async_request.h"
#include "runner/desktop/dialog_form.h"
#include "runner/ds/ds_access.h"
#include "runner/desktop/file_dialog.h"
#include "runner/io/mutex.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// Complete packs an answer by kind and DialogResult unpacks it by the same kind, so the two
// switches must change together.
enum DialogKind : int32_t { kInput = 0, kQuestion = 1, kMessage = 2, kLogin = 3 };
constexpr int32_t kDialogSubtype = 63;

// Shared by modal and queued dialogs: each one asked takes the front answer, so answers must be
// queued in the order the dialogs come up, not the order they are requested.
std::deque<DialogAnswer> g_scripted;

struct DialogRequest;
int32_t DialogResult(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad);

// The texts are copied because a queued dialog may be shown long after the caller's strings are
// gone; null becomes empty. A login has no caption or prompt of its own: its user name travels in
// caption and its password in prompt.
struct DialogRequest : HTTP_REQ_CONTEXT {
  DialogRequest(DialogKind k, const char* c, const char* p, const char* d)
      : HTTP_REQ_CONTEXT(nullptr, 0, DialogResult, nullptr, nullptr, false),
        caption(c ? c : ""), prompt(p ? p : ""), defaultText(d ? d : ""), kind(k) {}
  std::string caption;
  std::string prompt;
  std::string defaultText;
  DialogKind kind;
};

// The queue of asynchronous dialogs, oldest first; the front is the one showing.
std::deque<DialogRequest*> g_queue;

bool TakeScripted(DialogAnswer* answer) {
  if (g_scripted.empty()) return false;
  *answer = g_scripted.front();
  g_scripted.pop_front();
  return true;
}

// Blocks until there is an answer. The default DialogAnswer has ok false, so returning it
// untouched means cancelled.
DialogAnswer Ask(DialogKind kind, const char* caption, const char* prompt, const char* defaultText) {
  DialogAnswer answer;
  if (TakeScripted(&answer)) return answer;
  if (kind == kQuestion || kind == kMessage) {
    static const char* const kYesNo[] = {"Yes", "No"};
    static const char* const kOk[] = {"OK"};
    std::string reason;
    const int chosen = kind == kQuestion
                           ? MessageBox_Choose(caption, prompt, MessageBoxKind::Information, kYesNo, 2, 1, &reason)
                           : MessageBox_Choose(caption, prompt, MessageBoxKind::Information, kOk, 1, 0, &reason);
    // A negative result means no box could be shown; otherwise it is the button's index, and 0 is
    // Yes or OK.
    if (chosen >= 0) {
      answer.ok = chosen == 0;
      return answer;
    }
    Value_MainConsolePrintf("No dialog could be shown: %s\n", reason.c_str());
    // With no box, a message counts as acknowledged but a question counts as No.
    answer.ok = kind == kMessage;
    return answer;
  }
  DialogForm form = kind == kLogin ? Desktop_DialogFormText(DialogFormKind::Login, "", "", caption, prompt)
                                   : Desktop_DialogFormText(DialogFormKind::Input, caption, prompt, defaultText, nullptr);
  // True means the form was answered, which includes cancelling it; form.answer.ok tells the two
  // apart.
  if (Desktop_DialogHostRunModal(&form)) return form.answer;
  Value_MainConsolePrintf("Text input dialogs cannot be shown here; answered as cancelled\n");
  return answer;
}

// Only fills in and finishes the request. It stays at the front of g_queue until DialogResult runs
// for it, which keeps the next dialog from showing early.
void Complete(const DialogRequest* r, const DialogAnswer& a) {
  switch (r->kind) {
    // The status separates an empty entry that was accepted (1) from a cancelled dialog (0); both
    // have empty text.
    case kInput: AsyncDialog_Complete(r->m_Id, a.ok ? 1 : 0, a.ok ? a.text : ""); break;
    case kQuestion: AsyncDialog_Complete(r->m_Id, a.ok ? 1 : 0, a.ok ? "1" : ""); break;
    case kMessage: AsyncDialog_Complete(r->m_Id, 1, "OK"); break;
    case kLogin: {
      // The name's length in bytes goes along with the joined text, so a '#' inside the name does
      // no harm. "ann" and "secret" are sent as 3 and "ann#secret"; a cancelled login as 0 and "".
      const std::string name = a.ok ? a.text : "";
      AsyncDialog_CompleteLogin(r->m_Id, static_cast<int32_t>(name.size()),
                                       a.ok ? name + "#" + a.password : "");
      break;
    }
  }
}

// The queued text or login dialog being shown over the game, one game frame at a time, and the
// request it answers.
std::optional<DialogForm> g_showing;
// -1 while nothing shows. An id is kept rather than a pointer so that the request can be looked up
// again in g_queue when the answer comes.
int32_t g_showingId = -1;
bool g_openedLayer = false;  // the layer was opened for the queued dialogs, and closes with them

// Destroys the form, so its answer must be copied out first. The layer is closed only if
// ShowOverGame opened it; one that was already open is left to its owner.
void StopShowing() {
  g_showing.reset();
  g_showingId = -1;
  Window_SetOverlay(nullptr, nullptr);
  if (g_openedLayer) ImGuiOverlay_Close();
  g_openedLayer = false;
}

// Puts a queued text or login dialog over the game's frames; false when there is no screen for it.
bool ShowOverGame(const DialogRequest* r) {
  // A layer that is already open is used as it is, without checking for a screen or a game window.
  if (!ImGuiOverlay_IsOpen()) {
    if (!MessageBox_CanShow() || Window_NativeHandle() == nullptr) return false;
    std::string error;
    if (!ImGuiOverlay_Open(Window_NativeHandle(), Window_DeviceHandle(), false, &error)) return false;
    g_openedLayer = true;
  }
  g_showing = r->kind == kLogin ? Desktop_DialogFormText(DialogFormKind::Login, "", "", r->caption.c_str(), r->prompt.c_str())
                                : Desktop_DialogFormText(DialogFormKind::Input, r->caption.c_str(), r->prompt.c_str(),
                                                  r->defaultText.c_str(), nullptr);
  g_showingId = r->m_Id;
  // From here the window drives the dialog: it calls the draw function before each present and
  // hands its events to the layer.
  Window_SetOverlay(&Desktop_AsyncDialogDrawFrame, &ImGuiOverlay_TakeEvent);
  return true;
}

void ShowNext() {
  // While a form is showing, the front request is still waiting for its player and must not be
  // asked again.
  if (g_queue.empty() || g_showing) return;
  DialogRequest* r = g_queue.front();
  // The window catches up before a question takes over.
  if (r->kind == kQuestion && Value_RuntimeHooks().pumpMessages != nullptr) Value_RuntimeHooks().pumpMessages();
  if (r->kind == kInput || r->kind == kLogin) {
    DialogAnswer scripted;
    // Scripted answers are tried before the layer is opened, so a scripted dialog never appears
    // over the game. Questions and messages get theirs inside Ask.
    if (TakeScripted(&scripted)) {
      Complete(r, scripted);
      return;
    }
    if (ShowOverGame(r)) return;
  }
  // Questions and messages block here. A text or login dialog arrives only when it could not be
  // shown over the game, and Ask then tries the modal form before giving up.
  Complete(r, Ask(r->kind, r->caption.c_str(), r->prompt.c_str(), r->defaultText.c_str()));
}

int32_t Queue(DialogRequest* r) {
  g_queue.push_back(r);
  // Only a request that finds the queue empty is shown at once; later ones are started by
  // DialogResult. With a scripted answer the request is already finished when its id is returned,
  // but its event is still to come.
  if (g_queue.size() == 1) AsyncDialog_ShowNext();
  return r->m_Id;
}

// Reads the zero-terminated text that starts at byte from, never past m_Capacity; empty when there
// is no data or from lies beyond it.
std::string Received(const HTTP_REQ_CONTEXT* r, int32_t from) {
  if (r->m_pData == nullptr || from >= r->m_Capacity) return {};
  const char* start = reinterpret_cast<const char*>(r->m_pData) + from;
  return std::string(start, strnlen(start, static_cast<size_t>(r->m_Capacity - from)));
}

// Builds the event's map for a finished request and returns the event's subtype. The cast holds
// because DialogRequest's constructor is what installs this callback.
int32_t DialogResult(HTTP_REQ_CONTEXT* record, void*, int32_t* asyncLoad) {
  auto* r = static_cast<DialogRequest*>(record);
  const std::string text = Received(r, 0);
  switch (r->kind) {
    case kInput:
      *asyncLoad = ds_access::MapFromTriples(4, "id", double(r->m_Id), nullptr, "result", 0.0, text.c_str(),
                                             "value", std::atof(text.c_str()), nullptr, "status",
                                             double(r->m_HttpStatus), nullptr);
      break;
    case kQuestion:
      *asyncLoad = ds_access::MapFromTriples(4, "id", double(r->m_Id), nullptr, "result", 0.0, text.c_str(),
                                             "value", r->m_HttpStatus ? 1.0 : 0.0, nullptr, "status",
                                             double(r->m_HttpStatus), nullptr);
      break;
    case kMessage:
      *asyncLoad = ds_access::MapFromTriples(2, "id", double(r->m_Id), nullptr, "status", 1.0, nullptr);
      break;
    case kLogin: {
      // The password starts one byte after the name, past the separator. For "ann#secret"
      // m_Received is 3, so it is read from byte 4; a cancelled login has a capacity of 1 and
      // gives an empty password.
      const std::string password = r->m_Received + 1 < r->m_Capacity ? Received(r, r->m_Received + 1) : "";
      // A login's status is the name's length plus one, 4 for "ann", and 0 when the name is empty
      // or the login was cancelled.
      const int32_t status = r->m_HttpStatus > 1 ? r->m_HttpStatus : 0;
      // Cut to the name's length because with an empty name the separator is still in place: "#pw"
      // would otherwise be reported as the user name.
      const std::string name = text.substr(0, static_cast<size_t>(std::max(r->m_Received, 0)));
      *asyncLoad = ds_access::MapFromTriples(4, "id", double(r->m_Id), nullptr, "username", 0.0, name.c_str(),
                                             "password", 0.0, password.c_str(), "status", double(status), nullptr);
      break;
    }
  }
  // The request has to leave the queue before the next one is shown, or ShowNext would ask this
  // one again.
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    if (*it == r) {
      g_queue.erase(it);
      break;
    }
  }
  AsyncDialog_ShowNext();
  return kDialogSubtype;
}

// Walks the shared list of requests, so the callers hold the HTTP mutex around both the search and
// their changes to the record.
HTTP_REQ_CONTEXT* FindRequest(int32_t id) {
  for (HTTP_REQ_CONTEXT* r = AsyncRequestList; r; r = r->m_pNext)
    if (r->m_Id == id) return r;
  return nullptr;
}

// Replaces the record's buffer, which is handled with malloc and free throughout. m_Capacity
// counts the terminator: "ann" gives 4.
void StoreText(HTTP_REQ_CONTEXT* r, const std::string& text) {
  std::free(r->m_pData);
  r->m_pData = static_cast<uint8_t*>(std::malloc(text.size() + 1));
  std::memcpy(r->m_pData, text.c_str(), text.size() + 1);
  r->m_Capacity = static_cast<int32_t>(text.size() + 1);
}

// Writes *path only when a file was chosen from a scripted answer or the form.
bool DialogsFileName(bool save, const char* filter, const char* name, const char* folder, const char* title,
              std::string* path) {
  DialogAnswer answer;
  if (TakeScripted(&answer)) {
    if (answer.ok) *path = answer.text;
    return answer.ok;
  }
  DialogForm form = Desktop_DialogFormFile(save, filter, name, folder, title);
  if (Desktop_DialogHostRunModal(&form)) {
    if (form.answer.ok) *path = form.answer.text;
    return form.answer.ok;
  }
  // Where the form cannot be shown, the same request is put into options for
  // Desktop_FileDialogRun.
  std::vector<std::string> args = {"--file-selection"};
  if (save) {
    args.push_back("--save");
    args.push_back("--confirm-overwrite");
  }
  if (title && *title) args.push_back(std::string("--title=") + title);
  std::string start = folder && *folder ? folder : "";
  // The slash keeps folder and name apart: "/tmp" and "a.sav" give "/tmp/a.sav", and an empty name
  // leaves "/tmp/", a folder alone.
  if (!start.empty() && start.back() != '/') start += '/';
  start += name ? name : "";
  if (!start.empty()) args.push_back("--filename=" + start);
  // "Name|p1;p2|Name|p3": one filter per pair, its patterns separated by spaces.
  const std::string text = filter ? filter : "";
  size_t at = 0;
  while (at < text.size()) {
    size_t bar = text.find('|', at);
    // A last name with no pattern after it is dropped.
    if (bar == std::string::npos) break;
    size_t next = text.find('|', bar + 1);
    if (next == std::string::npos) next = text.size();
    std::string patterns = text.substr(bar + 1, next - bar - 1);
    for (char& c : patterns)
      if (c == ';') c = ' ';
    // "Saves|*.sav;*.bak" becomes "--file-filter=Saves | *.sav *.bak".
    args.push_back("--file-filter=" + text.substr(at, bar - at) + " | " + patterns);
    at = next + 1;
  }
  return Desktop_FileDialogRun(args, path);
}

}  // namespace

void Desktop_DialogQueueScriptedAnswer(const DialogAnswer& answer) { g_scripted.push_back(answer); }
void Desktop_DialogClearScriptedAnswers() { g_scripted.clear(); }
bool Desktop_DialogTakeScriptedAnswer(DialogAnswer* answer) { return TakeScripted(answer); }

// The pointer leads into controls, so it lasts only until that vector is changed.
DialogRect* DialogLayout::Control(int32_t id) {
  for (auto& [controlId, rect] : controls)
    if (controlId == id) return &rect;
  return nullptr;
}
}  // namespace bw

void bw::AsyncDialog_ShowNext() { bw::ShowNext(); }

namespace bw {
void Desktop_AsyncDialogDrawFrame() {
  if (!g_showing) return;
  ImGuiOverlay_NewFrame();
  const bool answered = Desktop_DialogFormFrame(&*g_showing);
  ImGuiOverlay_Present();
  if (!answered) return;
  // Answer and id are copied first because StopShowing destroys the form and resets the id.
  const DialogAnswer answer = g_showing->answer;
  const int32_t id = g_showingId;
  StopShowing();
  // The request may have been dropped while its dialog showed: then nothing is completed.
  for (const DialogRequest* r : g_queue)
    if (r->m_Id == id) {
      Complete(r, answer);
      break;
    }
}
}  // namespace bw

void bw::Dialog_FitText(bw::DialogLayout* dialog, const char* text, int32_t control, uint32_t flags,
                               const int32_t* controlsToMove, int32_t count) {
  bw::DialogRect* box = dialog->Control(control);
  if (box == nullptr || dialog->measure == nullptr) return;
  // The height of a single letter stands for one line; zero or less would make the division below
  // meaningless.
  const int32_t lineHeight = dialog->measure("W", box->width, flags);
  if (lineHeight <= 0) return;
  // Every piece that ends at a line break is one line; the last one as many as it wraps to.
  int32_t lines = 0;
  const std::string all = text ? text : "";
  size_t start = 0;
  for (;;) {
    const size_t end = all.find('\n', start);
    if (end == std::string::npos) {
      const std::string last = all.substr(start);
      lines += dialog->measure(last.c_str(), box->width, flags) / lineHeight + 1;
      break;
    }
    lines += 1;
    start = end + 1;
  }
  const int32_t height = lines * lineHeight;
  // Negative when the text needs less than the control's present height; the dialog then shrinks
  // and the listed controls move up.
  const int32_t delta = height - box->height;
  dialog->dialog.height += delta;
  box->height = height;
  for (int32_t i = 0; i < count; ++i)
    if (bw::DialogRect* moved = dialog->Control(controlsToMove[i])) moved->y += delta;
}

bool bw::InputQuery_Modal(const char* caption, const char* prompt, const char* defaultText, std::string* out) {
  const bw::DialogAnswer a = bw::Ask(bw::kInput, caption, prompt, defaultText);
  if (a.ok) *out = a.text;
  return a.ok;
}

bool bw::QuestionDialog_Modal(const char* caption, const char* text) {
  return bw::Ask(bw::kQuestion, caption, text, nullptr).ok;
}

int bw::Desktop_ShowMessageBox(const char* text) {
  const char* shown = text ? text : "";
  bw::DialogAnswer answer;
  // Any scripted answer counts as the box having been closed, whether its ok is set or not.
  if (bw::TakeScripted(&answer)) return 1;
  static const char* const kOk[] = {"OK"};
  const char* caption = bw::g_gameVars.displayName.c_str();
  if (bw::MessageBox_Choose(caption, shown, bw::MessageBoxKind::Information, kOk, 1, 0, nullptr) >= 0) return 1;
  // Nobody sees a box here: the message stays on the error console.
  bw::Value_ErrorConsoleWrite(shown);
  bw::Value_ErrorConsoleWrite("\n");
  return 0;
}

int32_t bw::InputQuery_Async(const char* caption, const char* prompt, const char* defaultText) {
  return bw::Queue(new bw::DialogRequest(bw::kInput, caption, prompt, defaultText));
}
int32_t bw::QuestionDialog_Async(const char* caption, const char* text) {
  return bw::Queue(new bw::DialogRequest(bw::kQuestion, caption, text, nullptr));
}
int32_t bw::MessageDialog_Async(const char* caption, const char* text) {
  return bw::Queue(new bw::DialogRequest(bw::kMessage, caption, text, nullptr));
}
int32_t bw::LoginDialog_Async(const char* userName, const char* password) {
  return bw::Queue(new bw::DialogRequest(bw::kLogin, userName, password, nullptr));
}

bool bw::Dialog_GetOpenFileName(const char* filter, const char* name, const char* folder, const char* title,
                                 std::string* path) {
  return bw::DialogsFileName(false, filter, name, folder, title, path);
}

bool bw::Dialog_GetSaveFileName(const char* filter, const char* name, const char* folder, const char* title,
                                 std::string* path) {
  return bw::DialogsFileName(true, filter, name, folder, title, path);
}

// The state is set last, once text and status are in place, and all of it under the mutex.
void bw::AsyncDialog_Complete(int32_t id, int32_t status, const std::string& text) {
  bw::MutexHold hold(bw::Async_HttpMutex());
  HTTP_REQ_CONTEXT* r = bw::FindRequest(id);
  if (r == nullptr) return;
  bw::StoreText(r, text);
  r->m_HttpStatus = status;
  r->m_Received = r->m_Capacity;
  r->m_State = ASYNC_FINISHED;
}

void bw::AsyncDialog_CompleteLogin(int32_t id, int32_t nameLength, const std::string& text) {
  bw::MutexHold hold(bw::Async_HttpMutex());
  HTTP_REQ_CONTEXT* r = bw::FindRequest(id);
  if (r == nullptr) return;
  bw::StoreText(r, text);
  r->m_HttpStatus = nameLength;
  r->m_Received = nameLength;
  // Puts a terminator over the separator so that name and password read as two strings:
  // "ann#secret" with length 3 is split at byte 3 and gets status 4. An empty name leaves text and
  // status as they are.
  if (nameLength != 0 && nameLength < r->m_Capacity) {
    r->m_pData[nameLength] = 0;
    r->m_HttpStatus = nameLength + 1;
  }
  r->m_State = ASYNC_FINISHED;
}
