#include "runner/desktop/desktop_builtins.h"

#include <string>

#include "platform/sdl_clipboard.h"
#include "platform/sdl_window.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

void InitPointer(RValue& result, void* p) {
  result.ptr = p;
  result.kind = KIND_PTR;
}

void WindowHandle(RValue& result, CInstance*, CInstance*, int, RValue*) {
  InitPointer(result, Window_NativeHandle());
}

void WindowDevice(RValue& result, CInstance*, CInstance*, int, RValue*) {
  InitPointer(result, Window_DeviceHandle());
}

void ClipboardHasText(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_InitReal(&result, Clipboard_HasText() ? 1.0 : 0.0);
}

void ClipboardGetText(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_InitString(&result, Clipboard_GetText().c_str());
}

void ClipboardSetText(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const char* text = Arg_GetString(args, 0);
  Clipboard_SetText(text != nullptr ? text : "");
}

}  // namespace
}  // namespace bw

void bw::Desktop_BuiltinsRegisterHandles() {
  Function_Add("window_handle", bw::WindowHandle, 0);
  Function_Add("window_device", bw::WindowDevice, 0);
}

void bw::Desktop_BuiltinsRegisterClipboard() {
  Function_Add("clipboard_has_text", bw::ClipboardHasText, 0);
  Function_Add("clipboard_set_text", bw::ClipboardSetText, 1);
  Function_Add("clipboard_get_text", bw::ClipboardGetText, 0);
}
