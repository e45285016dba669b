#pragma once
// The object layers each room-template class holds, in their order, each row ending at its first
// null, and those of a section: the template loader, the template file's check and the build-time
// template generator all read these tables.

namespace bw::game::templates {

inline constexpr int kTemplateClassCount = 10;
inline constexpr int kMaxTemplateObjectLayers = 13;

inline constexpr const char* kTemplateObjectLayers[kTemplateClassCount][kMaxTemplateObjectLayers + 1] = {
    {"Water", "CarpetsFull", "Carpets", "Spikes", "WallsUpper", "Doors", "ExtraCeilings", "OutOfBounds",
     "SplitConnections"},
    {"Water", "CarpetsFull", "Carpets", "Spikes", "WallsLower", "WallsUpper", "Doors", "LowerFloor", "OutOfBounds",
     "SplitConnections"},
    {"Water", "Spikes", "WallsLower", "WallsUpper", "WallsCommon", "Stairs", "Doors", "LowerFloor", "OutOfBounds"},
    {"Water", "WallsUpper", "Objs", "Doors", "OutOfBounds"},
    {"Pit", "Holes", "Water", "FloorObjs", "WallsLower", "WallsUpper", "WallsCommon", "Objs", "Doors", "LowerFloor",
     "ExtraCeilings", "OutOfBounds"},
    {"Pit", "Holes", "Water", "FloorObjs", "WallsLower", "WallsUpper", "WallsCommon", "Objs", "Stairs", "Doors",
     "LowerFloor", "OutOfBounds"},
    {"Pit", "Water", "CarpetsFull", "FloorObjs", "WallsLower", "Holes", "Spikes", "WallsUpper", "WallsCommon",
     "Doors"},
    {"Pit", "Water", "Spikes", "WallsLower", "Holes", "WallsUpper", "WallsCommon", "Doors", "LowerFloor",
     "OutOfBounds"},
    {"Water", "FloorObjs", "WallsLower", "WallsUpper", "Objs", "Doors", "LowerFloor", "OutOfBounds"},
    {"Pit", "Holes", "Water", "FloorObjs", "WallsLower", "WallsUpper", "WallsCommon", "Objs", "Stairs", "Doors",
     "LowerFloor", "ExtraCeilings", "OutOfBounds"},
};

// The object layers of a template's sections in the classes that have sections (0, 1, 2, 3, 6, 7),
// each row ending at its first null; the others have none. Class 0's row holds every one of them.
inline constexpr int kMaxTemplateSectionLayers = 16;
inline constexpr const char* kTemplateSectionLayers[kTemplateClassCount][kMaxTemplateSectionLayers + 1] = {
    {"SectionArea", "Zones", "Enemies", "SectionWalls", "MovingSpikeBlocks", "RollingSpikes", "GuruBars", "Jails",
     "Altars", "Vuderedos", "Monuments", "Torches", "Crystals", "PotTreasures", "Treasures", "Pots"},
    {"Zones", "Enemies", "MovingSpikeBlocks", "GuruBars", "Altars", "Vuderedos", "Monuments", "Torches", "Crystals",
     "PotTreasures", "Treasures", "Pots"},
    {"Zones", "Enemies", "MovingSpikeBlocks", "Altars", "Vuderedos", "Monuments", "Torches", "Crystals",
     "PotTreasures", "Treasures", "Pots"},
    {"Zones", "Enemies", "Jails", "Altars", "Vuderedos", "Monuments", "Torches", "PotTreasures", "Treasures", "Pots"},
    {},
    {},
    {"Zones", "Enemies", "MovingSpikeBlocks", "RollingSpikes", "GuruBars", "Altars", "Vuderedos", "Monuments",
     "Torches", "Crystals", "PotTreasures", "Treasures", "Pots"},
    {"SectionArea", "Enemies", "SectionWalls", "MovingSpikeBlocks", "RollingSpikes", "GuruBars", "Altars", "Vuderedos",
     "Monuments", "Torches", "Crystals", "PotTreasures", "Treasures", "Pots"},
    {},
    {},
};

}  // namespace bw::game::templates
