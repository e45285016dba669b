#include "runner/desktop/dialog_form.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/imgui_overlay.h"
#include "platform/sdl_window.h"

namespace bw {
namespace {

// One form shown in the interface layer over a hidden window on the offscreen driver, driven
// by events pushed into SDL's queue as a player's keys would be.
class FormDriver {
 public:
  FormDriver() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    up_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (up_) window_ = SDL_CreateWindow("form", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    std::string error;
    open_ = window_ != nullptr && ImGuiOverlay_Open(window_, nullptr, true, &error);
  }
  ~FormDriver() {
    ImGuiOverlay_Close();
    if (window_) SDL_DestroyWindow(window_);
    if (up_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool ready() const { return open_; }
  // Runs frames until the form is answered or the count runs out; true when answered.
  bool Frames(DialogForm* form, int count) {
    for (int i = 0; i < count && !form->done; ++i) {
      ImGuiOverlay_Pump();
      ImGuiOverlay_NewFrame();
      Desktop_DialogFormFrame(form);
      ImGuiOverlay_Present();
    }
    return form->done;
  }
  void Type(DialogForm* form, const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    SDL_PushEvent(&e);
    Frames(form, 2);
  }
  // A key pressed in one frame and let go in the next.
  void Key(DialogForm* form, SDL_Scancode code) {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = code;
      e.key.keysym.sym = SDL_GetKeyFromScancode(code);
      SDL_PushEvent(&e);
      Frames(form, 1);
    }
  }

 private:
  bool up_ = false;
  bool open_ = false;
  SDL_Window* window_ = nullptr;
};

}  // namespace
namespace {

TEST(DialogForm, InputFormTakesTypedTextReturnAcceptsEscapeCancels) {
  struct Case {
    const char* defaultText;
    const char* typed;
    SDL_Scancode key;
    bool ok;
    const char* text;
  };
  const Case cases[] = {
      {"", "hello world", SDL_SCANCODE_RETURN, true, "hello world"},
      {"", "42", SDL_SCANCODE_KP_ENTER, true, "42"},
      {"kept", nullptr, SDL_SCANCODE_RETURN, true, "kept"},
      {"", "never sent", SDL_SCANCODE_ESCAPE, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : c.defaultText);
    FormDriver driver;
    ASSERT_TRUE(driver.ready());
    DialogForm form = Desktop_DialogFormText(DialogFormKind::Input, "Name", "Your name?", c.defaultText, nullptr);
    EXPECT_FALSE(driver.Frames(&form, 3)) << "the form waits for the player";
    if (c.typed) driver.Type(&form, c.typed);
    driver.Key(&form, c.key);
    ASSERT_TRUE(form.done);
    EXPECT_EQ(form.answer.ok, c.ok);
    EXPECT_EQ(form.answer.text, c.text);
  }
}

TEST(DialogForm, LoginFormReadsNameThenPassword) {
  FormDriver driver;
  ASSERT_TRUE(driver.ready());
  DialogForm form = Desktop_DialogFormText(DialogFormKind::Login, "", "", "", "");
  driver.Frames(&form, 3);
  driver.Type(&form, "ann");
  driver.Key(&form, SDL_SCANCODE_TAB);
  driver.Type(&form, "s3cret");
  driver.Key(&form, SDL_SCANCODE_RETURN);
  ASSERT_TRUE(form.done);
  EXPECT_TRUE(form.answer.ok);
  EXPECT_EQ(form.answer.text, "ann");
  EXPECT_EQ(form.answer.password, "s3cret");
}

TEST(DialogForm, FileFormsPickInTheirFolder) {
  // Other tests point TMPDIR elsewhere for a while: the folder is made where it is known to exist.
  char pattern[] = "/tmp/bw_dialog_form_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  std::ofstream(dir / "level.txt") << "x";
  struct Case {
    bool save;
    const char* typed;
    bool answered;  // Return ends the form
    const char* file;
  };
  const Case cases[] = {
      {false, "level.txt", true, "level.txt"},
      {false, "missing.txt", false, nullptr},  // an open dialog picks a file that is there
      {true, "new.sav", true, "new.sav"},
      {true, "", false, nullptr},  // a save dialog needs a name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FormDriver driver;
    ASSERT_TRUE(driver.ready());
    DialogForm form = Desktop_DialogFormFile(c.save, "Text|*.txt|All|*", "", dir.c_str(), nullptr);
    driver.Frames(&form, 3);
    if (*c.typed) driver.Type(&form, c.typed);
    driver.Key(&form, SDL_SCANCODE_RETURN);
    EXPECT_EQ(form.done, c.answered);
    if (c.answered) {
      EXPECT_TRUE(form.answer.ok);
      EXPECT_EQ(form.answer.text, (dir / c.file).string());
    } else {
      driver.Key(&form, SDL_SCANCODE_ESCAPE);
      ASSERT_TRUE(form.done);
      EXPECT_FALSE(form.answer.ok);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(DialogForm, FileFiltersSplitIntoNamedPatternSets) {
  const DialogForm form = Desktop_DialogFormFile(false, "Saves|*.sav;*.bak|All files|*", "a", "/tmp", "Pick");
  ASSERT_EQ(form.filters.size(), 2u);
  EXPECT_EQ(form.filters[0].first, "Saves");
  EXPECT_EQ(form.filters[0].second, "*.sav;*.bak");
  EXPECT_EQ(form.filters[1].second, "*");
  EXPECT_EQ(form.caption, "Pick");
  struct Case {
    const char* name;
    const char* patterns;
    bool matches;
  };
  const Case cases[] = {
      {"game.sav", "*.sav;*.bak", true}, {"game.bak", "*.sav;*.bak", true}, {"game.txt", "*.sav;*.bak", false},
      {"a1.png", "a?.png", true},        {"anything", "*", true},          {"x", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Desktop_DialogFormNameMatches(c.name, c.patterns), c.matches) << c.name;
}

// The layer draws through the game window's own context: in its own frames (over the kept last
// game frame) and inside the game's frame before the game presents it.
TEST(DialogForm, LayerDrawsThroughTheGameWindowsContext) {
  std::string error;
  ASSERT_TRUE(Window_Create(320, 240, "layer", &error)) << error;
  for (bool ownFrames : {true, false}) {
    SCOPED_TRACE(ownFrames);
    Window_Clear(0xFF204080);
    Window_Present(0);
    ASSERT_TRUE(ImGuiOverlay_Open(Window_NativeHandle(), Window_DeviceHandle(), ownFrames, &error)) << error;
    DialogForm form = Desktop_DialogFormText(DialogFormKind::Login, "", "", "ann", "pw");
    for (int i = 0; i < 2; ++i) {
      if (!ownFrames) Window_Clear(0xFF204080);
      ImGuiOverlay_Pump();
      ImGuiOverlay_NewFrame();
      Desktop_DialogFormFrame(&form);
      ImGuiOverlay_Present();
      if (!ownFrames) {
        // The form sits in the middle of the game's frame (from its second frame: the first one
        // only measures a form that fits its contents).
        unsigned char centre[4] = {0x80, 0x40, 0x20, 0xFF};
        if (i == 1) {
          glReadPixels(160, 120, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
          EXPECT_FALSE(centre[0] == 0x80 && centre[1] == 0x40 && centre[2] == 0x20) << "nothing drawn over the game";
        }
        Window_Present(0);
      }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(form.done);
    ImGuiOverlay_Close();
    EXPECT_FALSE(ImGuiOverlay_IsOpen());
  }
  Window_Destroy();
}

TEST(DialogForm, ModalHostRefusesWithoutAScreenInsteadOfWaiting) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  DialogForm form = Desktop_DialogFormText(DialogFormKind::Input, "T", "P", "", nullptr);
  EXPECT_FALSE(Desktop_DialogHostRunModal(&form));
  EXPECT_FALSE(form.done);
}

}  // namespace
}  // namespace bw
