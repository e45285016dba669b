// Start-up's guess of the keyboard layout family from the user's locale, and the display names of
// the keys the library names itself. The layout decides one name only: that of key 223, which
// sits on a different symbol in each family.

#include <cstring>
#include <string>

#include "game/core/routine.h"

namespace bw::game::keyboard_locale {

// Joins the system language and region with a hyphen, looks the result up in two fixed locale
// lists and stores the matching layout family in the library's global struct. Then it registers
// display names by key code through one setter, from tables and counted loops. Order matters
// twice: code 13 must have its name before that name is read back for code 10, and the layout must
// be settled before code 223 is named from it.
BW_VAR(__keyboard_locale);
BW_VAR(__key_name_dict);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_key_name_set);
BW_FUNCTION(os_get_language);
BW_FUNCTION(os_get_region);
BW_FUNCTION(variable_struct_get);

namespace {

// Locales whose keyboards are not QWERTY, matched exactly ("mg-" has no region).
constexpr const char* kAzerty[] = {"ar-DZ", "ar-MA", "ar-TN", "br-FR", "co-FR", "ff-SN", "fr-BE", "fr-CD",
                                   "fr-CI", "fr-CM", "fr-FR", "fr-HT", "fr-MA", "fr-MC", "fr-ML", "fr-RE",
                                   "nl-BE", "oc-FR", "wo-SN", "tzm-DZ", "mg-", "gsw-FR"};
constexpr const char* kQwertz[] = {"cs-CZ", "de-AT", "de-CH", "de-DE", "de-LI", "de-LU", "fr-CH",
                                   "fr-LU", "sq-AL", "hr-BA", "hr-HR", "hu-HU", "lb-LU", "rm-CH",
                                   "sk-SK", "sl-SI", "dsb-DE", "sr-BA", "hsb-DE"};

struct KeyName {
  int code;
  const char* name;
};

constexpr KeyName kNamed[] = {
    {192, "`"}, {189, "-"}, {187, "="}, {186, ";"}, {222, "'"}, {188, ","}, {190, "."}, {221, "]"}, {219, "["},
    {191, "/"}, {220, "\\"},
    {145, "scroll lock"}, {20, "caps lock"}, {144, "num lock"}, {91, "left meta"}, {92, "right meta"},
    {12, "clear"}, {93, "menu"}, {44, "print screen"}, {19, "pause break"},
    {27, "escape"}, {8, "backspace"}, {32, "space"}, {13, "enter"}, {38, "arrow up"}, {40, "arrow down"},
    {37, "arrow left"}, {39, "arrow right"}, {9, "tab"},
    {165, "right alt"}, {164, "left alt"}, {18, "alt"}, {161, "right shift"}, {160, "left shift"},
    {16, "shift"}, {163, "right ctrl"}, {162, "left ctrl"}, {17, "ctrl"}};

constexpr KeyName kBlock[] = {{46, "delete"}, {45, "insert"}, {36, "home"}, {33, "page up"}, {34, "page down"}, {35, "end"}};
constexpr KeyName kNumpadSigns[] = {{111, "numpad /"}, {106, "numpad *"}, {109, "numpad -"}, {107, "numpad +"}, {110, "numpad ."}};

}  // namespace

BW_SCRIPT(__input_keyboard_locale_and_key_names) {
  const Value g = Call(__input_global);

  // Stands unless a list below matches, so an unlisted locale such as en-US keeps it.
  Member(g, __keyboard_locale) = "QWERTY";
  const Value localeKey = Call(os_get_language) + Value("-") + Call(os_get_region);
  // strcmp needs a non-null pointer, so a value without text is replaced by an empty string.
  const char* key = localeKey.Text() != nullptr ? localeKey.Text() : "";
  // The whole string must match: "fr-FR" does, "fr-CA" doesn't. The two lists share no entry, so
  // the order of the loops doesn't matter.
  for (const char* k : kAzerty)
    if (std::strcmp(k, key) == 0) Member(g, __keyboard_locale) = "AZERTY";
  for (const char* k : kQwertz)
    if (std::strcmp(k, key) == 0) Member(g, __keyboard_locale) = "QWERTZ";

  for (const KeyName& k : kNamed) Call(__input_key_name_set, k.code, k.name);
  for (int n = 1; n <= 12; ++n) Call(__input_key_name_set, 111 + n, ("f" + std::to_string(n)).c_str());
  for (const KeyName& k : kNumpadSigns) Call(__input_key_name_set, k.code, k.name);
  // Codes 96 to 105, one for each digit.
  for (int n = 0; n <= 9; ++n) Call(__input_key_name_set, 96 + n, ("numpad " + std::to_string(n)).c_str());
  for (const KeyName& k : kBlock) Call(__input_key_name_set, k.code, k.name);

  // Key 10 is a second enter key on some systems.
  Call(__input_key_name_set, 10, Call(variable_struct_get, Member(g, __key_name_dict), "13"));
  // Continues the offset used for f1 to f12: 13 gives 124 and 32 gives 143, one short of num
  // lock's 144.
  for (int n = 13; n <= 32; ++n) Call(__input_key_name_set, 111 + n, ("f" + std::to_string(n)).c_str());
  Call(__input_key_name_set, 226, "<");

  const Value locale = Member(g, __keyboard_locale);
  // A layout other than the two tested takes the backquote, the same name as key 192.
  Call(__input_key_name_set, 223, locale == Value("AZERTY") ? "!" : locale == Value("QWERTZ") ? "$" : "`");
}

}  // namespace bw::game::keyboard_locale
