#include "runner/desktop/dialog_form.h"

#include <fnmatch.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/imgui_overlay.h"
#include "platform/message_box.h"
#include "platform/sdl_window.h"

namespace bw {
namespace {

void Fill(std::vector<char>* buffer, const char* text) {
  std::fill(buffer->begin(), buffer->end(), 0);
  if (text == nullptr) return;
  const size_t n = std::min(std::strlen(text), buffer->size() - 1);
  std::memcpy(buffer->data(), text, n);
}

std::string Joined(const std::string& folder, const char* name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

void Finish(DialogForm* form, bool ok) {
  form->done = true;
  form->answer.ok = ok;
  if (!ok) return;
  form->answer.text = form->text.data();
  if (form->kind == DialogFormKind::Login) form->answer.password = form->password.data();
  if (form->kind == DialogFormKind::OpenFile || form->kind == DialogFormKind::SaveFile) {
    form->answer.text = Joined(form->folder, form->text.data());
    // An open dialog picks a file that is there; a save dialog needs a name.
    if (form->text[0] == 0 ||
        (form->kind == DialogFormKind::OpenFile && !std::filesystem::is_regular_file(form->answer.text))) {
      form->done = false;
      form->answer = DialogAnswer{};
    }
  }
}

// The folder's entries: folders first, then the files the chosen filter lets through.
void FileList(DialogForm* form) {
  std::vector<std::string> folders, files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(form->folder.empty() ? "." : form->folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory(ec)) folders.push_back(name);
    else if (form->filters.empty() ||
             Desktop_DialogFormNameMatches(name, form->filters[static_cast<size_t>(form->filterIndex)].second))
      files.push_back(name);
  }
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  ImGui::BeginChild("entries", ImVec2(0, 200), true);
  if (ImGui::Selectable("../")) {
    std::filesystem::path up = std::filesystem::path(form->folder.empty() ? "." : form->folder);
    up = std::filesystem::absolute(up, ec).lexically_normal();
    if (up.has_relative_path() && up.string().size() > 1) {
      std::string text = up.string();
      if (text.back() == '/') text.pop_back();
      form->folder = std::filesystem::path(text).parent_path().string();
    }
  }
  for (const std::string& name : folders)
    if (ImGui::Selectable((name + "/").c_str())) form->folder = Joined(form->folder, name.c_str());
  for (const std::string& name : files)
    if (ImGui::Selectable(name.c_str(), name == form->text.data())) Fill(&form->text, name.c_str());
  ImGui::EndChild();
}

}  // namespace

DialogForm Desktop_DialogFormText(DialogFormKind kind, const char* caption, const char* prompt, const char* first,
                           const char* second) {
  DialogForm form;
  form.kind = kind;
  form.caption = caption ? caption : "";
  form.prompt = prompt ? prompt : "";
  Fill(&form.text, first);
  Fill(&form.password, second);
  return form;
}

DialogForm Desktop_DialogFormFile(bool save, const char* filter, const char* name, const char* folder, const char* title) {
  DialogForm form;
  form.kind = save ? DialogFormKind::SaveFile : DialogFormKind::OpenFile;
  form.caption = title && *title ? title : (save ? "Save As" : "Open");
  form.folder = folder && *folder ? folder : ".";
  Fill(&form.text, name);
  const std::string text = filter ? filter : "";
  size_t at = 0;
  while (at < text.size()) {
    const size_t bar = text.find('|', at);
    if (bar == std::string::npos) break;
    size_t next = text.find('|', bar + 1);
    if (next == std::string::npos) next = text.size();
    form.filters.emplace_back(text.substr(at, bar - at), text.substr(bar + 1, next - bar - 1));
    at = next + 1;
  }
  return form;
}

bool Desktop_DialogFormNameMatches(const std::string& name, const std::string& patterns) {
  size_t at = 0;
  while (at <= patterns.size()) {
    size_t end = patterns.find(';', at);
    if (end == std::string::npos) end = patterns.size();
    const std::string pattern = patterns.substr(at, end - at);
    if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
    at = end + 1;
  }
  return false;
}

bool Desktop_DialogFormFrame(DialogForm* form) {
  if (form->done) return true;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(std::min(io.DisplaySize.x, 420.0f), 0));
  ImGui::Begin(form->caption.empty() ? " " : form->caption.c_str(), nullptr,
               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove);
  // The first field takes the keyboard when the form appears.
  if (form->frames++ == 0) ImGui::SetKeyboardFocusHere();
  bool accepted = false;
  const ImGuiInputTextFlags enter = ImGuiInputTextFlags_EnterReturnsTrue;
  switch (form->kind) {
    case DialogFormKind::Input:
      if (!form->prompt.empty()) ImGui::TextWrapped("%s", form->prompt.c_str());
      accepted |= ImGui::InputText("##entry", form->text.data(), form->text.size(), enter);
      break;
    case DialogFormKind::Login:
      accepted |= ImGui::InputText("User name", form->text.data(), form->text.size(), enter);
      accepted |= ImGui::InputText("Password", form->password.data(), form->password.size(),
                                   enter | ImGuiInputTextFlags_Password);
      break;
    case DialogFormKind::OpenFile:
    case DialogFormKind::SaveFile:
      accepted |= ImGui::InputText("File name", form->text.data(), form->text.size(), enter);
      ImGui::TextUnformatted(form->folder.c_str());
      FileList(form);
      if (!form->filters.empty()) {
        const auto& current = form->filters[static_cast<size_t>(form->filterIndex)];
        if (ImGui::BeginCombo("Type", current.first.c_str())) {
          for (size_t i = 0; i < form->filters.size(); ++i)
            if (ImGui::Selectable(form->filters[i].first.c_str(), static_cast<int>(i) == form->filterIndex))
              form->filterIndex = static_cast<int>(i);
          ImGui::EndCombo();
        }
      }
      break;
  }
  accepted |= ImGui::Button("OK");
  ImGui::SameLine();
  const bool cancelled = ImGui::Button("Cancel") || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
  ImGui::End();
  if (cancelled) Finish(form, false);
  else if (accepted) Finish(form, true);
  return form->done;
}

bool Desktop_DialogHostRunModal(DialogForm* form) {
  if (!MessageBox_CanShow() || Window_NativeHandle() == nullptr) return false;
  std::string error;
  if (!ImGuiOverlay_Open(Window_NativeHandle(), Window_DeviceHandle(), true, &error)) return false;
  while (!form->done) {
    if (!ImGuiOverlay_Pump()) {
      form->done = true;
      form->answer = DialogAnswer{};
      break;
    }
    ImGuiOverlay_NewFrame();
    Desktop_DialogFormFrame(form);
    ImGuiOverlay_Present();
  }
  ImGuiOverlay_Close();
  return true;
}

}  // namespace bw
