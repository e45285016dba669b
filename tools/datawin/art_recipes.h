#pragma once
// The recipe table: which drawing a generated sprite gets, chosen from its name and size in the
// manifest. Names are read as words ("sEnemy_Keese_Flying": an enemy, the species Keese, flying;
// "sVillager_King_Down": a person facing down; "sItem_Potion": the potion icon), so sprites that
// other parts of the game add later find their recipe without an entry here. Enemy species,
// bosses and people get looks allotted over the whole list of names, so that no two of them
// share a silhouette and a colour.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "tools/datawin/figure_art.h"

namespace bw::datawin::art {

enum class RecipeKind : uint8_t { Box, Person, Creature, Icon, Pointed, Sword, Panel, Furniture, ArcadeGame };

struct SpriteRecipe {
  RecipeKind kind = RecipeKind::Box;
  std::string family;   // what the picture shows, the same for every sprite of one thing
  int32_t shape = 0;    // the silhouette: a BodyPlan, Icon or PanelStyle, a person's headgear
  uint32_t colour = 0;  // the look's own colour (a person's tunic)
  PersonLook person{};
  Facing facing = Facing::Down;
  Pose pose = Pose::Stand;
  std::string text;     // words a panel shows
  bool portrait = false;  // a person's head and shoulders in a framed picture
  // How an icon's frames differ: by its animation (the default), as the variants of one kind of
  // item (frame k is item k: a gem of each kind, a rod of each element), or as the states of a
  // counter of owned things (frame 0 none owned, drawn as a dim outline; frame k the k-th variant),
  // or as the marks of the HUD's dungeon-progress column (frame k the mark of kind k).
  enum class Frames : uint8_t { Animation, Variants, OwnedVariants, DungeonMarks };
  Frames frames = Frames::Animation;
  std::string variantSet;  // the variant table of the kind ("gem", "rod", ...)
};

class ArtRecipes {
 public:
  // Allots the looks of every creature, boss and person the names hold.
  explicit ArtRecipes(const std::vector<std::string>& spriteNames);
  SpriteRecipe Choose(const std::string& name) const;
  // The look of the hero sheets: sheet k of the built-in characters (0 is the hero).
  static PersonLook HeroLook(int32_t k);

 private:
  std::map<std::string, std::pair<int32_t, uint32_t>> creatures_;  // family -> plan, colour
  std::map<std::string, PersonLook> people_;
};

// The words of a name: "sEnemy_Keese_Flying" -> Enemy, Keese, Flying (the leading "s" of a
// sprite name dropped, split at "_").
std::vector<std::string> NameWords(const std::string& name);

// The colour of variant k of a kind (a gem's, a rod's, a potion's, ...): the kind's own table
// where it has one, else `base` for the first and hues spread round the circle for the others,
// so no two variants of a kind look alike.
uint32_t ItemVariantColour(const std::string& set, int32_t k, uint32_t base);

// Frame `frame` of `frames` of the recipe drawn in a w x h picture; `index` labels a box.
// False with *error when a font the picture needs does not load.
bool DrawRecipe(const SpriteRecipe& recipe, int32_t w, int32_t h, int32_t index, int32_t frame, int32_t frames,
                CBitmap32* out, std::string* error);

}  // namespace bw::datawin::art
