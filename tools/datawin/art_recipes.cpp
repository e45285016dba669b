#include "tools/datawin/art_recipes.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "tools/datawin/arcade_game_art.h"
#include "tools/datawin/art_canvas.h"
#include "tools/datawin/font_raster.h"
#include "tools/datawin/furniture_art.h"
#include "tools/datawin/icon_art.h"
#include "tools/datawin/panel_art.h"
#include "tools/datawin/placeholder_art.h"

namespace bw::datawin::art {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Has(const std::string& lower, const char* word) { return lower.find(word) != std::string::npos; }

bool FacingWord(const std::string& w, Facing* facing) {
  const std::string l = Lower(w);
  if (l == "down" || l == "front") *facing = Facing::Down;
  else if (l == "up" || l == "back") *facing = Facing::Up;
  else if (l == "left") *facing = Facing::Left;
  else if (l == "right" || l == "side") *facing = Facing::Right;
  else return false;
  return true;
}

bool PoseWord(const std::string& w, Pose* pose) {
  const std::string l = Lower(w);
  if (l.rfind("walk", 0) == 0 || l.rfind("run", 0) == 0 || l.rfind("move", 0) == 0 || l.rfind("fly", 0) == 0 ||
      l == "flying" || l == "hop" || l == "jump" || l == "air" || l == "swim")
    *pose = Pose::Walk;
  else if (l.rfind("attack", 0) == 0 || l.rfind("shoot", 0) == 0 || l == "swing" || l == "throw" || l == "bite" ||
           l == "charge" || l == "spit" || l == "slash" || l == "stab" || l == "cast")
    *pose = Pose::Attack;
  else if (l == "hold" || l == "holding" || l == "holdup" || l == "lift" || l == "carry")
    *pose = Pose::Hold;
  else if (l == "hurt" || l == "hit" || l == "damage" || l == "damaged" || l == "stun" || l == "stunned")
    *pose = Pose::Hurt;
  else if (l.rfind("death", 0) == 0 || l == "die" || l == "dying" || l == "dead" || l == "destroyed")
    *pose = Pose::Die;
  else if (l == "stand" || l == "standing" || l == "idle")
    *pose = Pose::Stand;
  else
    return false;
  return true;
}

// The family words: the name's words without facing and pose words.
std::string FamilyOf(const std::vector<std::string>& words, size_t from) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i) {
    Facing f;
    Pose p;
    if (FacingWord(words[i], &f) || PoseWord(words[i], &p)) continue;
    if (!out.empty()) out += "_";
    out += words[i];
  }
  return out;
}

void FacingAndPose(const std::vector<std::string>& words, SpriteRecipe* r) {
  for (const std::string& w : words) {
    FacingWord(w, &r->facing);
    PoseWord(w, &r->pose);
  }
}

// The people: sprites whose first word names a kind of person.
bool IsPerson(const std::string& lower) {
  static const char* const kPeople[] = {"villager", "shopkeeper", "prisoner", "npc_", "tmnt_", "arcadeplayer",
                                        "heartguy", "hungryguy", "deadguy",  "dwarfworker", "tombskeleton",
                                        "zedazid_hero", "pitfall_harry", "cursed", "soldier_", "guard_"};
  for (const char* p : kPeople)
    if (lower.rfind(p, 0) == 0) return true;
  return false;
}

// Creatures outside the enemy list, with the body plan their name suggests.
int32_t CreatureHint(const std::string& lower) {
  static const struct {
    const char* word;
    BodyPlan plan;
  } kHints[] = {{"bat", BodyPlan::Bat},     {"frog", BodyPlan::Blob},   {"robot", BodyPlan::Golem},
                {"alien", BodyPlan::Beetle}, {"fairy", BodyPlan::Wisp},  {"scorpion", BodyPlan::Crab},
                {"eagle", BodyPlan::Bird},   {"slime", BodyPlan::Blob},  {"ghost", BodyPlan::Ghost},
                {"spider", BodyPlan::Spider}, {"snake", BodyPlan::Serpent}, {"eye", BodyPlan::Eye},
                {"knight", BodyPlan::Knight}, {"soldier", BodyPlan::Knight}, {"plant", BodyPlan::Plant},
                {"crab", BodyPlan::Crab},    {"jelly", BodyPlan::Jelly}, {"bird", BodyPlan::Bird},
                {"golem", BodyPlan::Golem},  {"mushroom", BodyPlan::Mushroom}, {"worm", BodyPlan::Serpent},
                {"sorvane", BodyPlan::Knight}};
  for (const auto& h : kHints)
    if (Has(lower, h.word)) return static_cast<int32_t>(h.plan);
  return -1;
}

bool IsOtherCreature(const std::string& lower) {
  static const char* const kCreatures[] = {"frog", "pitfall_bat", "pitfall_eagle", "pitfall_scorpion",
                                           "zedazid_robot", "miniarcade_alien", "fairy_",
                                           "finalbossgate_bat"};
  if (Has(lower, "explosion") || Has(lower, "mask") || Has(lower, "base") || Has(lower, "palette")) return false;
  for (const char* c : kCreatures)
    if (Has(lower, c)) return true;
  return false;
}

// The final boss's body sprites carry its name alone, then a facing or a pose ("sSorvane_Down",
// "sSorvane_Destroyed"); its other sprites (its shield, its bag, its balls) are drawn by what
// they are.
bool FinalBossBody(const std::vector<std::string>& words) {
  if (words.size() != 2 || Lower(words[0]) != "sorvane") return false;
  Facing facing;
  Pose pose;
  const std::string last = Lower(words[1]);
  return FacingWord(words[1], &facing) || PoseWord(words[1], &pose) || last == "downleft" || last == "downright";
}

// The creature family of a name, empty when it is not a creature: "species <Name>" for an enemy
// species, "boss <Name>" for a boss, the name's family words for others.
std::string CreatureFamily(const std::vector<std::string>& words, const std::string& lower) {
  if (words.size() >= 2 && Lower(words[0]) == "enemy") {
    // Effects and shots an enemy leaves are drawn by what they are, not as the species.
    const std::string rest = Lower(FamilyOf(words, 2));
    if (Has(rest, "bomb") || Has(rest, "explosion") || Has(rest, "laser") || Has(rest, "shot") || Has(rest, "fire") ||
        Has(rest, "beam") || Has(rest, "hit") || Has(rest, "projectile") || Has(rest, "bullet") || Has(rest, "rock") ||
        Has(rest, "spit"))
      return "";
    if (Lower(words[1]).rfind("fireball", 0) == 0 || Lower(words[1]) == "destroy") return "";
    return "species " + words[1];
  }
  if (words.size() >= 2 && Lower(words[0]) == "boss") return "boss " + words[1];
  if (FinalBossBody(words)) return "boss " + words[0];
  if (IsOtherCreature(lower)) return "creature " + FamilyOf(words, 0);
  return "";
}

constexpr int32_t kHues = 12;
uint32_t HueColour(int32_t k) {
  // Twelve hues, every other one darker, so that neighbours differ in brightness as well.
  return Hue(k * 30 + 10, 190, (k & 1) ? 175 : 235);
}

struct IconRule {
  const char* word;
  Icon icon;
};
// First match wins: effects and compound words before the plain item words they contain.
constexpr IconRule kIconRules[] = {
    {"bonusitem_none", Icon::NoItem},
    // The claw machine's own pictures, before the machine, the ball and the pile they name.
    {"clawmachine_claw", Icon::Claw}, {"clawmachine_ball", Icon::PrizeBall}, {"clawmachine_pile", Icon::PrizePile},
    {"clawmachine", Icon::ClawCabinet},
    // The arcade's machines: each cabinet's body, the occupied one's front panels, the television.
    {"arcadecabinet_front", Icon::CabinetFront}, {"arcadecabinet", Icon::ArcadeCabinet},
    {"arcade_shreddertv", Icon::Television},
    // Before "block" and "pole" words of other things: the spiked block, the final gate's poles.
    {"spikeblock", Icon::SpikeBlock}, {"finalbossgate_pole", Icon::Rod},
    // The soldier's swung mace and the guru bar's pivot, before the "block" and "ball" of others.
    {"soldierweapon_mace", Icon::MaceHead}, {"gurubar", Icon::Block},
    {"explosion", Icon::Burst}, {"poof", Icon::Burst},      {"destroy", Icon::Burst},  {"burst", Icon::Burst},
    {"wallhit", Icon::Burst},   {"laserhit", Icon::Burst},  {"beamhit", Icon::Burst},  {"flash", Icon::Sparkle},
    {"sparkle", Icon::Sparkle}, {"powder", Icon::Sparkle},  {"splash", Icon::Drop},    {"rain", Icon::Drop},
    {"inwater", Icon::Drop},    {"water", Icon::Drop},  {"tail", Icon::Beam},      {"beam", Icon::Beam},
    {"laser", Icon::Beam},      {"fireball", Icon::Flame},  {"firetower", Icon::Flame}, {"walllight", Icon::Lamp},
    {"fire", Icon::Flame},      {"flame", Icon::Flame},     {"torch", Icon::Flame},    {"hookshot", Icon::Hook},
    {"claw_", Icon::Hook},      {"arrowswitch", Icon::Switch}, {"movingfloor", Icon::Arrow}, {"arrow", Icon::Arrow},
    {"boomerang", Icon::Boomerang}, {"bombbag", Icon::Bag},  {"foodbag", Icon::Bag},   {"gembag", Icon::Bag},
    {"pendantbag", Icon::Bag},  {"quiver", Icon::Bag},      {"bomb", Icon::Bomb},   {"bone", Icon::Bone},      {"shard", Icon::Shard},
    {"icetower", Icon::Shard},  {"shadow", Icon::Shadow},   {"leaf", Icon::Leaf},      {"bush", Icon::Bush},
    {"castlewalldoor", Icon::CrackedWall}, {"keyblock", Icon::Block},  {"pushblock", Icon::Block}, {"switchblock", Icon::Block}, {"wall", Icon::Block},
    {"rocks", Icon::Rock},      {"minecart", Icon::Cart},   {"potion", Icon::Potion},  {"machine", Icon::Machine},
    {"pot", Icon::Pot},        {"gemrock", Icon::Rock},
    {"rock", Icon::Rock},       {"coal", Icon::Rock},       {"pile", Icon::Rock},      {"gem", Icon::Gem},
    {"rupee", Icon::Rupee},       {"crystal", Icon::Orb},     {"gold", Icon::Coin},      {"coin", Icon::Coin},
    {"heart", Icon::Heart},     {"life", Icon::Heart},      {"key", Icon::Key},        {"potion", Icon::Potion},
    {"shield", Icon::Shield},   {"ring", Icon::Ring},       {"food", Icon::Food},      {"lamp", Icon::Lamp},
    {"cane", Icon::Rod},        {"rod", Icon::Rod},         {"orb", Icon::Orb},        {"compass", Icon::Orb},
    {"vuderedo", Icon::Orb},    {"warp", Icon::Orb},        {"ball", Icon::Orb},       {"glove", Icon::Glove},
    {"tunic", Icon::Tunic},     {"bag", Icon::Bag},         {"book", Icon::Book},      {"hud_map", Icon::Book},
    {"treasure", Icon::Chest},  {"sign", Icon::Sign},       {"cart", Icon::Cart},      {"door", Icon::Door},
    {"curtain", Icon::Door},    {"coupon", Icon::Ticket},   {"pop", Icon::Bottle},     {"pendant", Icon::Pendant},
    {"chesspieces", Icon::Chess}, {"tent", Icon::Tent},     {"machine", Icon::Machine}, {"miniarcade", Icon::Machine},
    {"bagslot", Icon::Bag},     {"inslot", Icon::Sword},    {"switch", Icon::Switch},   {"_base", Icon::Switch},    {"star", Icon::Star},      {"dungeonicon", Icon::Star},
    {"sword", Icon::Sword},     {"bow", Icon::Bow},         {"single", Icon::Crate},   {"ship", Icon::Arrow},
    {"cape", Icon::Tunic},      {"fairy", Icon::Sparkle},   {"letter", Icon::Ticket},  {"magic", Icon::Bottle},
    {"map", Icon::Ticket},      {"medallion", Icon::Pendant}, {"mirror", Icon::Orb},   {"pearl", Icon::Orb},
    {"mushroom", Icon::Food},   {"stopwatch", Icon::Coin},  {"wishstone", Icon::Gem},
};

uint32_t IconColour(Icon icon) {
  switch (icon) {
    case Icon::Sword: return Rgb(90, 120, 200);
    case Icon::Heart: return Rgb(225, 50, 70);
    case Icon::Gem: return Rgb(60, 200, 110);
    case Icon::Rupee: return Rgb(60, 200, 110);
    case Icon::NoItem: return Rgb(200, 205, 215);
    case Icon::Potion: return Rgb(200, 60, 180);
    case Icon::Shield: return Rgb(60, 90, 170);
    case Icon::Ring: return Rgb(80, 200, 230);
    case Icon::Food: return Rgb(220, 60, 40);
    case Icon::Rod: return Rgb(180, 120, 230);
    case Icon::Star: return Rgb(250, 220, 70);
    case Icon::Orb: return Rgb(90, 160, 240);
    case Icon::Glove: return Rgb(200, 150, 90);
    case Icon::Tunic: return Rgb(60, 150, 200);
    case Icon::Book: return Rgb(160, 60, 50);
    case Icon::Beam: return Rgb(120, 220, 255);
    case Icon::Ticket: return Rgb(240, 200, 90);
    case Icon::Bottle: return Rgb(90, 200, 150);
    case Icon::Pendant: return Rgb(230, 80, 120);
    case Icon::Switch: return Rgb(70, 150, 230);
    case Icon::Block: return Rgb(150, 140, 130);
    case Icon::Tent: return Rgb(200, 170, 110);
    case Icon::Crate: return Rgb(180, 140, 90);
    case Icon::Key: return Rgb(235, 195, 70);
    case Icon::Bag: return Rgb(160, 120, 70);
    case Icon::Bow: return Rgb(150, 100, 55);
    case Icon::Lamp: return Rgb(120, 90, 60);
    case Icon::Sparkle: return Rgb(255, 240, 160);
    case Icon::ClawCabinet: return Rgb(200, 60, 90);
    case Icon::CabinetFront: return Rgb(90, 90, 110);
    case Icon::Television: return Rgb(150, 100, 60);
    case Icon::SpikeBlock: return Rgb(150, 160, 175);
    case Icon::MaceHead: return Rgb(95, 100, 115);
    default: return Rgb(200, 200, 200);
  }
}

// A colour word of the name (a rod's element, a block's colour) that makes a variant of a thing.
bool VariantColour(const std::string& lower, uint32_t* colour, std::string* word) {
  static const struct {
    const char* word;
    uint32_t colour;
  } kVariants[] = {{"heartpiece", Rgb(250, 160, 190)}, {"fire", Rgb(235, 80, 40)},   {"ice", Rgb(120, 210, 250)}, {"stone", Rgb(150, 145, 135)},
                   {"bomb_", Rgb(70, 70, 90)},   {"heart", Rgb(240, 90, 140)}, {"wealth", Rgb(245, 200, 60)},
                   {"shock", Rgb(120, 230, 255)}, {"dark", Rgb(90, 80, 110)},  {"red", Rgb(220, 50, 50)},
                   {"blue", Rgb(60, 110, 230)},  {"xmas", Rgb(60, 180, 80)},  {"large", Rgb(240, 190, 60)},
                   {"health", Rgb(240, 120, 160)}, {"queen", Rgb(200, 140, 240)}, {"master", Rgb(250, 210, 60)},
                   {"empty", Rgb(110, 110, 120)}, {"half", Rgb(150, 170, 230)},
                   {"bombbag", Rgb(60, 60, 110)}, {"foodbag", Rgb(200, 90, 50)}, {"gembag", Rgb(60, 190, 120)},
                   {"pendantbag", Rgb(220, 90, 150)}, {"quiver", Rgb(150, 110, 60)}, {"cape", Rgb(150, 60, 170)},
                   {"fairy", Rgb(250, 150, 220)}, {"letter", Rgb(240, 235, 210)}, {"crystal", Rgb(150, 230, 250)},
                   {"special", Rgb(200, 80, 200)}, {"medallion", Rgb(250, 200, 60)}, {"mirror", Rgb(215, 225, 240)},
                   {"pearl", Rgb(235, 225, 250)}, {"mushroom", Rgb(190, 120, 80)}, {"stopwatch", Rgb(200, 210, 230)},
                   {"item_magic", Rgb(80, 150, 230)},
                   {"item_map", Rgb(220, 200, 140)}};
  for (const auto& v : kVariants)
    if (Has(lower, v.word)) {
      *colour = v.colour;
      *word = v.word;
      if (!word->empty() && word->back() == '_') word->pop_back();
      return true;
    }
  return false;
}

struct PanelRule {
  const char* word;
  PanelStyle style;
  const char* text;
};
// Panels that other pictures or text are drawn into stay plain there: the credits box carries no
// words (its scrolling lines bring their own heading), nor do the save screen's window and the
// inventory-full box, which are stretched behind the texts their screens write, and the frame
// around the chosen character marks only its corners, so the character shows through.
constexpr PanelRule kPanelRules[] = {
    {"dialogue", PanelStyle::Dialogue, ""},   {"title_logo", PanelStyle::Banner, "BRASSWICK"},
    {"gameover", PanelStyle::Banner, "GAME OVER"}, {"credits", PanelStyle::Window, ""},
    {"storesign", PanelStyle::Banner, "SHOP"}, {"savewindow", PanelStyle::Window, ""},
    {"inventoryfull", PanelStyle::Window, ""}, {"hud_header", PanelStyle::Banner, "LIFE"},
    {"hud_itembox", PanelStyle::HudItemBox, ""},
    {"magicmeter", PanelStyle::Meter, ""},    {"magicfill", PanelStyle::Marker, ""},
    {"chessboard", PanelStyle::Board, ""},    {"arcade_screen", PanelStyle::Screen, ""},
    {"arcadescreen", PanelStyle::Screen, ""}, {"pitfall_bg", PanelStyle::Scene, ""},
    {"pooltable", PanelStyle::Table, ""},     {"inventorybag", PanelStyle::Bag, ""},
    {"inventorypalette", PanelStyle::BagPalette, ""}, {"palette", PanelStyle::Palette, ""},
    {"challengebars", PanelStyle::Bars, ""},  {"challengeon", PanelStyle::Marker, ""},
    {"challengeoff", PanelStyle::Marker, ""}, {"heromarker", PanelStyle::Marker, ""},
    {"mask", PanelStyle::Marker, ""},         {"hitbox", PanelStyle::Marker, ""},
    {"cursor", PanelStyle::Cursor, ""},       {"selector", PanelStyle::Cursor, ""},
    {"lastmove", PanelStyle::Cursor, ""},     {"chessselected", PanelStyle::Cursor, ""},
    {"characterframe", PanelStyle::Cursor, ""},
    {"slot", PanelStyle::Slot, ""},           {"itembox", PanelStyle::Slot, ""},
    {"nobag", PanelStyle::Slot, ""},          {"miniarcade_frame", PanelStyle::Window, ""},
    {"window", PanelStyle::Window, ""},       {"menuwin", PanelStyle::Window, ""},
    {"frame", PanelStyle::Window, ""},        {"cursebox", PanelStyle::Window, ""},
    {"box", PanelStyle::Window, ""},
};

// A panel's colour; *variant names what sets it apart from its style's plain one.
uint32_t PanelColour(PanelStyle style, const std::string& lower, std::string* variant) {
  for (const char* word : {"inactive", "unfocused", "locked", "off"})
    if (Has(lower, word)) {
      *variant = word;
      return Rgb(120, 120, 135);
    }
  switch (style) {
    case PanelStyle::Dialogue: return Rgb(120, 160, 240);
    case PanelStyle::Banner: return Rgb(200, 150, 60);
    case PanelStyle::Cursor: return Rgb(255, 240, 120);
    case PanelStyle::Meter: return Rgb(90, 200, 120);
    case PanelStyle::Marker:
      if (Has(lower, "magic")) {
        *variant = "magic";
        return Rgb(80, 220, 120);
      }
      if (Has(lower, "on")) {
        *variant = "on";
        return Rgb(250, 200, 60);
      }
      return Rgb(255, 250, 230);
    case PanelStyle::Bars: return Rgb(240, 200, 70);
    case PanelStyle::Screen:
    case PanelStyle::Palette:
      *variant = lower;
      return Hue(static_cast<int32_t>(HashText(lower.c_str()) % 360));
    default:
      if (Has(lower, "focused")) {
        *variant = "focused";
        return Rgb(230, 200, 110);
      }
      return Rgb(150, 170, 210);
  }
}

// The small map symbols: each map feature a colour of its own.
bool MapSymbol(const std::string& lower, uint32_t* colour) {
  static const struct {
    const char* word;
    uint32_t colour;
  } kSymbols[] = {{"mapboss", Rgb(230, 50, 50)}, {"mapcrystal", Rgb(120, 220, 250)}, {"mapstairs", Rgb(240, 240, 240)},
                  {"mapfairy", Rgb(250, 140, 200)}, {"mappond", Rgb(60, 120, 230)}, {"mapvuderedo", Rgb(180, 120, 230)},
                  {"maplock", Rgb(240, 200, 60)}, {"maprodcharger", Rgb(150, 230, 90)}, {"mapshop", Rgb(240, 150, 50)},
                  {"mapwarp", Rgb(90, 230, 200)}};
  for (const auto& s : kSymbols)
    if (lower.rfind(s.word, 0) == 0) {
      *colour = s.colour;
      return true;
    }
  return false;
}

// The item sprites whose frames are the items of a kind, and the counters of the HUD whose frame
// 0 shows that none is owned; the variant table is the kind's word of the name.
void FrameVariants(const std::string& lower, SpriteRecipe* r) {
  if (lower.rfind("item_", 0) == 0 && lower != "item_star") {
    r->frames = SpriteRecipe::Frames::Variants;
    r->variantSet = lower.substr(5);
  } else if (lower == "inventorytunic") {
    r->frames = SpriteRecipe::Frames::Variants;
    r->variantSet = "tunic";
  } else {
    static const char* const kOwned[] = {"hud_sword", "hud_shield", "hud_gloves", "hud_lamp", "hud_map",
                                         "hud_compass", "hud_masterkey", "hud_switchitem", "hud_crystal"};
    for (const char* owned : kOwned)
      if (lower == owned) {
        r->frames = SpriteRecipe::Frames::OwnedVariants;
        r->variantSet = lower.substr(4);
      }
  }
}

}  // namespace

uint32_t ItemVariantColour(const std::string& set, int32_t k, uint32_t base) {
  static const struct {
    const char* set;
    std::vector<uint32_t> colours;
  } kSets[] = {
      // Quartz, Topaz, Turquoise, Citrine, Amethyst, Jade, Diamond, Ruby, Sapphire, Opal.
      {"gem", {Rgb(240, 215, 225), Rgb(245, 150, 40), Rgb(60, 210, 200), Rgb(240, 220, 60), Rgb(160, 80, 220),
               Rgb(40, 150, 80), Rgb(205, 240, 255), Rgb(220, 30, 60), Rgb(40, 70, 220), Rgb(250, 190, 170)}},
      {"rupee", {Rgb(60, 200, 110), Rgb(70, 120, 240), Rgb(230, 60, 60), Rgb(170, 90, 230), Rgb(240, 200, 60),
                 Rgb(200, 200, 210)}},
      // Stone, Ice, Fire, Bombs, Hearts, Wealth.
      {"rod", {Rgb(150, 145, 135), Rgb(120, 210, 250), Rgb(235, 80, 40), Rgb(70, 70, 90), Rgb(240, 90, 140),
               Rgb(245, 200, 60)}},
      {"orb", {Rgb(235, 80, 40), Rgb(120, 210, 250), Rgb(250, 150, 220)}},  // fire, ice, fairy
      // Health, Magic, Health & Magic, Antidote, milk.
      {"potion", {Rgb(225, 50, 70), Rgb(60, 200, 90), Rgb(200, 70, 200), Rgb(225, 210, 60), Rgb(245, 245, 235)}},
      {"ring", {Rgb(240, 90, 140), Rgb(60, 200, 110), Rgb(70, 70, 120), Rgb(190, 140, 80)}},  // health, rupees, bombs, arrows
      {"shield", {Rgb(160, 110, 60), Rgb(60, 170, 170), Rgb(210, 220, 235), Rgb(245, 200, 60)}},
      {"sword", {Rgb(170, 170, 180), Rgb(210, 215, 230), Rgb(110, 160, 250), Rgb(60, 190, 90), Rgb(180, 30, 40),
                 Rgb(250, 210, 70)}},
      {"swordinslot", {Rgb(170, 170, 180), Rgb(210, 215, 230), Rgb(110, 160, 250), Rgb(60, 190, 90),
                       Rgb(180, 30, 40), Rgb(250, 210, 70)}},
      {"tunic", {Rgb(40, 160, 60), Rgb(60, 110, 230), Rgb(220, 50, 50)}},
      {"gloves", {Rgb(160, 110, 60), Rgb(200, 200, 215), Rgb(245, 200, 60)}},
      {"bow", {Rgb(150, 100, 55), Rgb(80, 160, 230)}},
      {"lamp", {Rgb(245, 240, 220), Rgb(220, 170, 60)}},  // candle, oil lamp
      {"cane", {Rgb(40, 170, 90), Rgb(90, 90, 140), Rgb(250, 130, 175)}},  // rupees, bombs, hearts
      {"vuderedo", {Rgb(60, 190, 90), Rgb(60, 110, 230), Rgb(220, 50, 50), Rgb(245, 200, 60)}},
      {"vuderedohalf", {Rgb(60, 190, 90), Rgb(60, 110, 230), Rgb(220, 50, 50), Rgb(245, 200, 60)}},
      // Health, Magic, Protection, Revival, Direction, Secrets, Immunity, Wealth.
      {"pendants", {Rgb(225, 50, 70), Rgb(60, 200, 90), Rgb(60, 110, 230), Rgb(245, 200, 60), Rgb(80, 210, 230),
                    Rgb(150, 80, 200), Rgb(235, 235, 235), Rgb(240, 160, 40)}},
  };
  for (const auto& e : kSets)
    if (set == e.set && k >= 0 && static_cast<size_t>(k) < e.colours.size()) return e.colours[static_cast<size_t>(k)];
  if (k <= 0) return base;
  // Hues a golden angle apart, every third one darker and every other one paler: dozens of
  // variants (the foods, the cans) that all differ.
  const int32_t hue = static_cast<int32_t>((HashText(set.c_str()) % 360 + static_cast<uint32_t>(std::max(0, k)) * 137) % 360);
  return Hue(hue, (k & 1) ? 150 : 220, (k % 3 == 2) ? 170 : 235);
}

std::vector<std::string> NameWords(const std::string& name) {
  std::string n = name;
  if (n.size() > 1 && n[0] == 's' && std::isupper(static_cast<unsigned char>(n[1]))) n.erase(0, 1);
  std::vector<std::string> words;
  std::string cur;
  for (char c : n) {
    if (c == '_') {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  return words;
}

PersonLook ArtRecipes::HeroLook(int32_t k) {
  PersonLook hero{Rgb(240, 200, 160), Rgb(70, 45, 30), Rgb(40, 110, 190), Rgb(90, 70, 50), Rgb(220, 60, 50), 0};
  if (k > 0) {
    hero.tunic = Hue(k * 36 + 200, 170, 200);
    hero.hair = Hue(k * 70 + 20, 120, 120);
    hero.trim = Hue(k * 36 + 20, 200, 220);
  }
  return hero;
}

ArtRecipes::ArtRecipes(const std::vector<std::string>& spriteNames) {
  // The final boss's body is allotted its look after every other creature's, so that the looks
  // the others had before it was drawn stay theirs.
  std::set<std::string> creatures, people, late;
  std::map<std::string, int32_t> hints;
  for (const std::string& name : spriteNames) {
    const std::vector<std::string> words = NameWords(name);
    const std::string lower = Lower(name.size() > 1 ? name.substr(1) : name);
    const std::string c = CreatureFamily(words, lower);
    if (!c.empty() && FinalBossBody(words)) {
      late.insert(c);
      hints[c] = CreatureHint(Lower(c));
    } else if (!c.empty()) {
      creatures.insert(c);
      if (!hints.count(c)) hints[c] = CreatureHint(Lower(c));
    } else if (IsPerson(lower)) {
      people.insert(FamilyOf(words, 0));
    }
  }
  // Each creature its body plan and colour: the hinted or hashed plan first, the next colour
  // free on it, else the next plan; the looks taken so far are never given again.
  std::set<std::pair<int32_t, int32_t>> taken;
  const int32_t plans = static_cast<int32_t>(BodyPlan::Count);
  std::vector<std::string> order(creatures.begin(), creatures.end());
  order.insert(order.end(), late.begin(), late.end());
  for (const std::string& c : order) {
    const uint32_t h = HashText(c.c_str());
    const int32_t plan0 = hints[c] >= 0 ? hints[c] : static_cast<int32_t>(h % static_cast<uint32_t>(plans));
    const int32_t hue0 = static_cast<int32_t>((h >> 8) % kHues);
    bool placed = false;
    for (int32_t dp = 0; dp < plans && !placed; ++dp)
      for (int32_t dh = 0; dh < kHues && !placed; ++dh) {
        const int32_t plan = (plan0 + dp) % plans, hue = (hue0 + dh) % kHues;
        if (taken.count({plan, hue})) continue;
        taken.insert({plan, hue});
        creatures_[c] = {plan, HueColour(hue)};
        placed = true;
      }
    if (!placed) creatures_[c] = {plan0, Hue(static_cast<int32_t>(h % 360))};  // past every look: repeat
  }
  // People: tunics spread evenly over the hue circle in name order, hair and headgear varied.
  const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(people.size()));
  int32_t i = 0;
  for (const std::string& person : people) {
    const uint32_t h = HashText(person.c_str());
    PersonLook look;
    look.skin = (h & 3) == 0 ? Rgb(170, 120, 80) : (h & 3) == 1 ? Rgb(230, 190, 150) : Rgb(245, 210, 175);
    look.hair = Hue(static_cast<int32_t>((h >> 4) % 360), 140, 90 + (h >> 12) % 120);
    look.tunic = Hue(i * 360 / n + 5, (i & 1) ? 150 : 210, (i & 2) ? 170 : 225);
    look.legs = Shade(Hue(static_cast<int32_t>((h >> 16) % 360), 80, 150), 2, 3);
    look.trim = Mix(look.tunic, kWhite, 130);
    look.headgear = static_cast<int32_t>((h >> 20) % 5);
    const std::string l = Lower(person);
    if (Has(l, "king")) look.headgear = 4;
    if (Has(l, "soldier") || Has(l, "guard")) look.headgear = 2;
    if (Has(l, "skeleton") || Has(l, "dead")) look.skin = Rgb(230, 225, 210);
    people_[person] = look;
    ++i;
  }
}

SpriteRecipe ArtRecipes::Choose(const std::string& name) const {
  SpriteRecipe r;
  const std::vector<std::string> words = NameWords(name);
  const std::string lower = Lower(name.size() > 1 ? name.substr(1) : name);
  FacingAndPose(words, &r);
  // A sword's swing: sSword<level>, with the shock variants.
  if (lower.rfind("sword", 0) == 0 && lower.size() > 5 && std::isdigit(static_cast<unsigned char>(lower[5]))) {
    static const uint32_t kBlades[] = {Rgb(210, 215, 230), Rgb(110, 160, 250), Rgb(240, 90, 80),
                                       Rgb(250, 210, 70),  Rgb(190, 120, 250), Rgb(255, 255, 255)};
    r.kind = RecipeKind::Sword;
    r.colour = Has(lower, "shock") ? Rgb(120, 240, 255) : kBlades[(lower[5] - '0') % 6];
    r.family = "sword swing " + std::string(1, lower[5]) + (Has(lower, "shock") ? " shock" : "");
    r.shape = lower[5] - '0';
    return r;
  }
  // The pictures inside the arcade's game screens, each laid out for the screen that draws it.
  ArcadeGamePiece game;
  if (ArcadeGamePieceOfName(lower, &game)) {
    r.kind = RecipeKind::ArcadeGame;
    r.shape = static_cast<int32_t>(game);
    r.family = std::string("arcade game ") + ArcadeGamePieceName(game);
    return r;
  }
  // The houses' furniture, before the people and things whose words its names may hold.
  Furniture piece;
  if (FurnitureOfName(lower.c_str(), &piece)) {
    r.kind = RecipeKind::Furniture;
    r.shape = static_cast<int32_t>(piece);
    r.family = std::string("furniture ") + FurnitureName(piece);
    return r;
  }
  const std::string creature = CreatureFamily(words, lower);
  if (!creature.empty()) {
    const auto it = creatures_.find(creature);
    r.kind = RecipeKind::Creature;
    r.family = creature;
    // A diagonal facing shows the creature's side.
    if (Has(lower, "downleft") || Has(lower, "upleft")) r.facing = Facing::Left;
    if (Has(lower, "downright") || Has(lower, "upright")) r.facing = Facing::Right;
    r.shape = it != creatures_.end() ? it->second.first : 0;
    r.colour = it != creatures_.end() ? it->second.second : Rgb(200, 200, 200);
    return r;
  }
  // The chess board's message window shows the face of the one who plays against the hero.
  if (lower == "chesswindowicon") {
    const auto it = people_.find("Villager_ChessPlayer");
    r.kind = RecipeKind::Person;
    r.portrait = true;
    r.family = "portrait Villager_ChessPlayer";
    r.person = it != people_.end() ? it->second : HeroLook(1);
    r.shape = r.person.headgear;
    r.colour = Rgb(70, 90, 130);  // the portrait's ground, which sets it apart from his figure
    return r;
  }
  if (IsPerson(lower)) {
    const std::string family = FamilyOf(words, 0);
    const auto it = people_.find(family);
    r.kind = RecipeKind::Person;
    r.family = "person " + family;
    r.person = it != people_.end() ? it->second : HeroLook(1);
    r.shape = r.person.headgear;
    r.colour = r.person.tunic;
    if (Has(lower, "deadguy")) r.pose = Pose::Die;
    if (Has(lower, "oldlady")) r.pose = Pose::Abed;  // the sick old woman never leaves her bed
    return r;
  }
  // Weapons held out toward a facing: a soldier's weapons and the rods in the hero's hand.
  if ((lower.rfind("soldierweapon", 0) == 0 || lower.rfind("rod_", 0) == 0) && words.size() >= 3) {
    r.kind = RecipeKind::Pointed;
    const std::string kind = Lower(words[1]);
    r.shape = kind == "spear" ? 1 : kind == "fork" ? 2 : kind == "stick" ? 3 : kind == "sword" ? 0 : 4;
    uint32_t c = Rgb(200, 210, 225);
    std::string variant;
    if (r.shape == 4) VariantColour(lower, &c, &variant);
    r.colour = r.shape == 3 ? Rgb(150, 100, 55) : c;
    r.family = (r.shape == 4 ? "rod " : "soldier weapon ") + kind;
    return r;
  }
  uint32_t symbol = 0;
  if (MapSymbol(lower, &symbol)) {
    r.kind = RecipeKind::Panel;
    r.shape = static_cast<int32_t>(PanelStyle::Marker);
    r.colour = symbol;
    r.family = "map symbol " + lower.substr(3);
    return r;
  }
  // An item is drawn as the thing, whatever panel word its name holds ("sItem_BagSlot").
  const bool item = lower.rfind("item_", 0) == 0;
  for (const PanelRule& rule : kPanelRules)
    if (!item && Has(lower, rule.word)) {
      r.kind = RecipeKind::Panel;
      r.shape = static_cast<int32_t>(rule.style);
      std::string variant;
      r.colour = PanelColour(rule.style, lower, &variant);
      r.text = rule.text;
      // A panel with words of its own has a colour of its own.
      if (!r.text.empty()) r.colour = Hue(static_cast<int32_t>(HashText(rule.text) % 360), 170, 220);
      r.family = std::string("panel ") + PanelStyleName(rule.style) + (r.text.empty() ? "" : " " + r.text) +
                 (variant.empty() ? "" : " " + variant);
      return r;
    }
  for (const IconRule& rule : kIconRules)
    if (Has(lower, rule.word)) {
      r.kind = RecipeKind::Icon;
      r.shape = static_cast<int32_t>(rule.icon);
      r.colour = IconColour(rule.icon);
      r.family = std::string("icon ") + IconName(rule.icon);
      std::string variant;
      uint32_t c = 0;
      if (VariantColour(lower, &c, &variant) && variant != IconName(rule.icon)) {
        r.colour = c;
        r.family += " " + variant;
      }
      // Each game's cabinet in a colour of its own.
      if (rule.icon == Icon::ArcadeCabinet) {
        r.colour = Hue(static_cast<int32_t>(HashText(lower.c_str()) % 360), 150, 200);
        r.family += " " + lower.substr(lower.find('_') + 1);
      }
      FrameVariants(lower, &r);
      if (lower == "hud_dungeonicon") {
        r.frames = SpriteRecipe::Frames::DungeonMarks;
        r.family = "icon dungeon marks";
        r.colour = Rgb(150, 170, 210);  // the marks' look is their own, not the star's
      }
      return r;
    }
  r.kind = RecipeKind::Box;
  r.family = "box " + name;
  return r;
}

namespace {

// A weapon held out from the middle of the box toward its facing, reaching further on later
// frames: 0 sword, 1 spear, 2 fork, 3 stick, 4 rod.
void DrawPointed(CBitmap32& p, int32_t shape, uint32_t colour, Facing facing, int32_t frame, int32_t frames) {
  const int32_t w = p.width, h = p.height, cx = w / 2, cy = h / 2;
  int32_t dx = 0, dy = 0;
  switch (facing) {
    case Facing::Down: dy = 1; break;
    case Facing::Up: dy = -1; break;
    case Facing::Left: dx = -1; break;
    case Facing::Right: dx = 1; break;
  }
  const int32_t reach = std::max(2, (std::min(w, h) / 2 - 1) * (frame + 2) / (std::max(1, frames) + 1));
  const int32_t ex = cx + dx * reach, ey = cy + dy * reach, bx = cx - dx * 2, by = cy - dy * 2;
  const uint32_t shaft = shape == 0 ? colour : Rgb(150, 100, 55);
  Line(p, bx, by, ex, ey, shaft, shape == 3 ? 2 : 1);
  const int32_t px = dy != 0 ? 1 : 0, py = dx != 0 ? 1 : 0;  // across the weapon
  switch (shape) {
    case 0: Line(p, bx - px * 2, by - py * 2, bx + px * 2, by + py * 2, Rgb(150, 100, 55)); break;
    case 1: Put(p, ex + dx, ey + dy, colour); Line(p, ex - px, ey - py, ex + px, ey + py, colour); break;
    case 2:
      Line(p, ex - px * 2, ey - py * 2, ex + px * 2, ey + py * 2, colour);
      Put(p, ex - px * 2 + dx, ey - py * 2 + dy, colour), Put(p, ex + dx, ey + dy, colour), Put(p, ex + px * 2 + dx, ey + py * 2 + dy, colour);
      break;
    case 4: Disc(p, ex - 2, ey - 2, 4, 4, colour); break;
    default: break;
  }
  Outline(p);
}

}  // namespace

bool DrawRecipe(const SpriteRecipe& recipe, int32_t w, int32_t h, int32_t index, int32_t frame, int32_t frames,
                CBitmap32* out, std::string* error) {
  CBitmap32 p(w, h);
  switch (recipe.kind) {
    case RecipeKind::Box:
      p = PlaceholderBox(w, h, PlaceholderColour(index), std::to_string(index), frame, frames);
      break;
    case RecipeKind::Person:
      if (recipe.portrait) {
        // Head and shoulders: the standing figure drawn half as large again, cut at the frame.
        Box(p, 0, 0, w, h, recipe.colour);
        CBitmap32 figure(w - 2, h - 2);
        DrawPerson(figure, 0, 1, w - 2, (h - 2) * 3 / 2, recipe.person, Facing::Down, Pose::Stand, 0, 1);
        for (int32_t y = 0; y < figure.height; ++y)
          for (int32_t x = 0; x < figure.width; ++x)
            if ((At(figure, x, y) >> 24) != 0) Put(p, x + 1, y + 1, At(figure, x, y));
        Edge(p, 0, 0, w, h, Rgb(230, 200, 110));
        break;
      }
      DrawPerson(p, 0, 0, w, h, recipe.person, recipe.facing, recipe.pose, frame, frames);
      Outline(p);
      break;
    case RecipeKind::Creature:
      DrawCreature(p, static_cast<BodyPlan>(recipe.shape), recipe.colour, recipe.facing, recipe.pose, frame, frames);
      break;
    case RecipeKind::Icon:
      if (recipe.frames == SpriteRecipe::Frames::DungeonMarks) {
        DrawDungeonMark(p, frame);
      } else if (recipe.frames == SpriteRecipe::Frames::Animation || frames < 2) {
        DrawIcon(p, static_cast<Icon>(recipe.shape), recipe.colour, frame, frames);
      } else if (recipe.frames == SpriteRecipe::Frames::OwnedVariants && frame == 0) {
        // None owned: the thing's shape as a dim, half-clear outline in the window's slot.
        DrawIcon(p, static_cast<Icon>(recipe.shape), recipe.colour, 0, 1);
        for (uint32_t& px : p.pixels)
          if ((px >> 24) != 0) px = Rgb(70, 70, 82, 120);
      } else {
        const int32_t k = recipe.frames == SpriteRecipe::Frames::OwnedVariants ? frame - 1 : frame;
        const uint32_t colour = ItemVariantColour(recipe.variantSet, k, recipe.colour);
        if (recipe.variantSet == "food") DrawFood(p, k, colour);
        else DrawIcon(p, static_cast<Icon>(recipe.shape), colour, 0, 1);
      }
      break;
    case RecipeKind::Pointed:
      DrawPointed(p, recipe.shape, recipe.colour, recipe.facing, frame, frames);
      break;
    case RecipeKind::Sword:
      DrawSword(p, recipe.colour, frame, frames);
      break;
    case RecipeKind::Furniture:
      DrawFurniture(p, static_cast<Furniture>(recipe.shape));
      break;
    case RecipeKind::ArcadeGame:
      DrawArcadeGamePiece(p, static_cast<ArcadeGamePiece>(recipe.shape), frame, frames);
      break;
    case RecipeKind::Panel: {
      FontRaster* font = nullptr;
      if (!recipe.text.empty()) {
        font = PanelFontRaster(error);
        if (font == nullptr) return false;
      }
      DrawPanel(p, static_cast<PanelStyle>(recipe.shape), recipe.colour, recipe.text, font, frame, frames);
      break;
    }
  }
  *out = std::move(p);
  return true;
}

}  // namespace bw::datawin::art
