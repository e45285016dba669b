#pragma once
// Indices of the game data file's assets that the game's scripts name by number. The game data
// manifest (game/data) puts the assets at these indices; a test checks the two agree.

#include <cstdint>

namespace bw::game::asset {

// Objects.
constexpr int32_t oSorvane_End = 1;
constexpr int32_t oBomb = 19;
constexpr int32_t oCursed = 56;
constexpr int32_t oDeadGuy = 58;
constexpr int32_t oEnemy_Beamos = 72;
constexpr int32_t oEnemy_Wall = 76;
constexpr int32_t oEnemy_Guru_Bar = 88;
constexpr int32_t oEnemy_Wallmaster = 123;
constexpr int32_t oEnemy = 130;
constexpr int32_t oEnemyTrap = 131;
constexpr int32_t oFairy_Queen = 135;
constexpr int32_t oGem = 144;
constexpr int32_t oGemPondWater = 145;
constexpr int32_t oItem_Orb = 196;
constexpr int32_t oItem_Gem = 176;
constexpr int32_t oItem_Bombs = 163;
constexpr int32_t oItem_Sword = 208;
constexpr int32_t oItem_Treasure = 209;
constexpr int32_t oItem_WishStone = 211;
constexpr int32_t oItem = 212;
constexpr int32_t oOrb = 239;
constexpr int32_t oSparkle = 285;
constexpr int32_t oTreasureLarge = 303;
constexpr int32_t oWaterSplash = 343;
// What the special objects of a room make besides enemies and world objects: the dead guy below a
// monument, the shop's counter wall and the ornament a monument may stand with.
constexpr int32_t oShopCounter = 280;
constexpr int32_t oMonumentOrnament = 301;
constexpr int32_t oWishStone = 344;
constexpr int32_t oRazi = 360;
constexpr int32_t oCamera = 43;
constexpr int32_t oCape = 47;
constexpr int32_t oDepthDrawObjs = 61;
constexpr int32_t oDialogueBox = 64;
constexpr int32_t oDialogueBox_Msg = 63;    // the message builder MsgBox makes
constexpr int32_t oDialogueBox_Chess = 62;  // the chess question's builder
constexpr int32_t oCrystalSwitch = 55;
constexpr int32_t oCurtain = 57;
constexpr int32_t oDoor = 65;
constexpr int32_t oEffects = 68;
constexpr int32_t oEnemy_Poe = 110;
constexpr int32_t oGame = 143;
constexpr int32_t oHUD = 150;
constexpr int32_t oInputRemap = 155;
constexpr int32_t oInit = 154;
constexpr int32_t oIntro = 156;
constexpr int32_t oInventory = 157;
constexpr int32_t oKeyBlock = 213;
constexpr int32_t oTavin_Dust = 215;
constexpr int32_t oTavin_HitBox = 217;
constexpr int32_t oTavin = 218;
constexpr int32_t oTavinDeath = 219;
constexpr int32_t oTavinRevive = 220;
constexpr int32_t oMap = 221;
constexpr int32_t oMenu_Game = 223;
constexpr int32_t oMenu = 224;
constexpr int32_t oMusic = 233;
constexpr int32_t oPendantAlert = 240;
constexpr int32_t oPoof = 251;
constexpr int32_t oProjectile = 260;
constexpr int32_t oQuit = 262;
constexpr int32_t oRender = 267;
constexpr int32_t oSave = 275;
constexpr int32_t oTorch = 302;
constexpr int32_t oWall = 337;
constexpr int32_t oWallHit = 338;
// The sword beam, the arc that shows it and the flash it leaves.
constexpr int32_t oSwordBeam = 294;
constexpr int32_t oSwordBeam_Effect = 293;
constexpr int32_t oSwordBeamHit = 295;  // also the end-of-shot burst of the final boss's balls
// The rod held out, the rod beam's trail piece and its burst on a wall.
constexpr int32_t oRod_Cane = 270;
constexpr int32_t oRodBeam = 271;
constexpr int32_t oRodBeamTail = 272;
constexpr int32_t oRodFireEffect = 274;
constexpr int32_t oLampFlame = 214;  // a torch catching fire
// The world objects' own: the liftable parent, pots, the switch parent and its plates, push blocks,
// switch blocks, bushes and their debris, gem rocks, and the large puff many things end in.
constexpr int32_t oArrowSwitch = 16;
constexpr int32_t oFloorSwitch = 141;
constexpr int32_t oPickupObj = 241;
constexpr int32_t oPot = 255;
constexpr int32_t oPotExplosion = 256;
constexpr int32_t oPushBlock = 261;
constexpr int32_t oSwitchBlock = 291;
constexpr int32_t oSwitch = 290;
constexpr int32_t oBush = 42;
constexpr int32_t oBush_Destroy = 41;
constexpr int32_t oGemRock = 236;
constexpr int32_t oPoofLarge = 252;
constexpr int32_t oBook = 336;
constexpr int32_t oPoolTable = 304;
// The hero's other tools: the hookshot, the cane beam with its tail and flash, the fire and ice
// columns with the orbs' pattern and the medallion's spiral, the medallion's barrage, the powder,
// the ice shards, and what they make or act on.
constexpr int32_t oHookshot = 148;
constexpr int32_t oCaneBeam = 44;
constexpr int32_t oCaneBeamHit = 45;
constexpr int32_t oCaneBeamTail = 46;
constexpr int32_t oFireIceTower = 138;
constexpr int32_t oFireTower_MultiExplosion = 139;
constexpr int32_t oFireTower = 140;
constexpr int32_t oIceShard = 152;
constexpr int32_t oIceTower = 153;
constexpr int32_t oMedallion = 222;
constexpr int32_t oMultiExplosion_Large = 232;
constexpr int32_t oExplosion_Large = 132;
constexpr int32_t oPowder = 257;
constexpr int32_t oSword = 292;
constexpr int32_t oItem_Fairy = 173;
constexpr int32_t oVillager_Treeman = 333;
constexpr int32_t oEnemy_PowderFairy = 73;   // the kind the powder turns into a fairy
constexpr int32_t oEnemy_PowderTarget = 75;  // the kind every other powdered enemy becomes
// The mines' carts and track, moving floors, coal and fires.
constexpr int32_t oMineCart = 226;
constexpr int32_t oMineCartAction = 227;
constexpr int32_t oMineCartDirSwitch = 228;
constexpr int32_t oMineFire = 229;
constexpr int32_t oMovingFloor = 231;
constexpr int32_t oCoal = 51;
constexpr int32_t oCoalLight = 52;
// What the hand-placed objects create: the arcade cabinets, the bridge area and the enemy of the
// lower-level water piece.
constexpr int32_t oArcade_Vespira = 8;
constexpr int32_t oArcade_Pitfall = 9;
constexpr int32_t oArcade_Poker = 10;
constexpr int32_t oArcade_ShredderTV = 11;
constexpr int32_t oArcade_Zedazid = 12;
constexpr int32_t oClawMachine = 50;
constexpr int32_t oBridgeArea = 66;
constexpr int32_t oEnemy_LowerLevel = 84;
// Lights of their own: wall lights, an explosion's flash, a flame.
constexpr int32_t oWallLight = 339;
constexpr int32_t oExplosionLight = 133;
constexpr int32_t oFireEffect = 137;
// The dungeon's lone figures: the dead explorer (oDeadGuy above) and the hungry traveller, whom
// the hero talks to through their parent, the heart and magic buyer, the two fairies, the dwarf
// worker and the frog.
constexpr int32_t oTalker = 59;
constexpr int32_t oDwarfWorker = 67;
constexpr int32_t oFairy_Health = 134;
constexpr int32_t oHeartGuy = 147;
constexpr int32_t oHungryGuy = 151;
constexpr int32_t oFrog = 328;
// Warps, signs, the save tent and the room's other furniture and weather.
constexpr int32_t oWarp = 340;
constexpr int32_t oSign = 281;
constexpr int32_t oStoreSign = 289;
constexpr int32_t oSaveTent = 276;
constexpr int32_t oSaveTentFire = 277;
constexpr int32_t oSpikeBlock = 287;
constexpr int32_t oStarfield = 288;
constexpr int32_t oTombSkeleton = 300;
constexpr int32_t oWaterfall_Base = 341;
constexpr int32_t oWaterfall = 342;
constexpr int32_t oRainDrop = 263;
constexpr int32_t oRainSplash = 264;
constexpr int32_t oLeaf_Inside = 225;
constexpr int32_t oLeaf_Outside = 216;
// Objects the hand-placed template objects create whose behaviour comes with their own parts.
constexpr int32_t oPlacedDecor = 22;
constexpr int32_t oFrameDecor = 146;
constexpr int32_t oPlacedUpper = 253;
constexpr int32_t oSimonFrogs = 282;
// The characters the hero talks to, the shops with their keepers, and the pop machine.
constexpr int32_t oNPC = 238;
constexpr int32_t oNPC_Sitting = 305;
constexpr int32_t oNPC_Walking = 306;
constexpr int32_t oPopMachine = 254;
constexpr int32_t oShop = 278;
constexpr int32_t oShopKeeper = 279;

// The platformer cabinet's creatures, treasures and hero (the parents first), its pictures and
// sounds; the claw machine's and the singing frogs' pictures and sounds.
constexpr int32_t oPitfall_Bat = 242;
constexpr int32_t oPitfall_Eagle = 243;
constexpr int32_t oPitfall_Enemy = 244;      // parent of the four creatures
constexpr int32_t oPitfall_Frog = 245;
constexpr int32_t oPitfall_Gold = 246;
constexpr int32_t oPitfall_Harry = 247;
constexpr int32_t oPitfall_Ring = 248;
constexpr int32_t oPitfall_Scorpion = 249;
constexpr int32_t oPitfall_Treasure = 250;   // parent of the two treasures
constexpr int32_t sPitfall_Strip = 559;      // the strip's background, 488 x 140
constexpr int32_t sPitfall_HarryAir = 563;
constexpr int32_t sPitfall_HarryRun = 564;
constexpr int32_t sPitfall_HarryStand = 565;
constexpr int32_t sPitfall_Life = 566;       // a spare life's icon
constexpr int32_t sPitfall_Bat = 1000;
constexpr int32_t sPitfall_Eagle = 1001;
constexpr int32_t sPitfall_Frog = 1002;       // frame 0 resting, 1 leaping; faces left
constexpr int32_t sPitfall_Scorpion = 1003;
constexpr int32_t sPitfall_Gold = 1004;
constexpr int32_t sPitfall_Ring = 1005;
constexpr int32_t sClawMachine = 1006;        // the cabinet
constexpr int32_t sClawMachine_Claw = 1007;   // frame 0 closed, 1 open
constexpr int32_t sClawMachine_Ball = 1008;   // the prize ball
constexpr int32_t sClawMachine_Pile = 1009;   // frame 0 full to 5 empty
constexpr int32_t sSimonFrogs_Base = 1010;
constexpr int32_t sSimonFrogs_Frog = 1011;    // frame 0 at rest, 1 and 2 singing
constexpr int32_t sSimonFrogs_Palette = 1012; // one palette per frog
constexpr int32_t sSimonFrogs_Mask = 1013;    // one pixel, scaled over the row of frogs
constexpr int32_t sndPitfall_Jingle = 39;
constexpr int32_t sndPitfall_Music = 40;
constexpr int32_t sndPitfall_Jump = 41;
constexpr int32_t sndPitfall_Death = 42;
constexpr int32_t sndPitfall_Pickup = 43;
constexpr int32_t sndClawMachine_Music = 44;
constexpr int32_t sndClawMachine_Motor = 45;
constexpr int32_t sndClawMachine_Drop = 46;
constexpr int32_t sndClawMachine_Bottom = 48;
constexpr int32_t sndClawMachine_Lift = 68;
constexpr int32_t sndClawMachine_Win = 69;
constexpr int32_t sndClawMachine_Lose = 70;
constexpr int32_t sndClawMachine_Release = 71;
constexpr int32_t sndSimonFrogs_Note0 = 161;  // the four notes, frog 0 to 3

// Sprites.
constexpr int32_t sFont_Blue = 348;     // Font_Blue's characters
constexpr int32_t sFont_ItemValues = 351;  // item amounts: "0123456789O-+"
constexpr int32_t sFont_Small = 352;    // Font_Small's characters
constexpr int32_t sFontNumbers = 392;   // FontNumbers' characters
constexpr int32_t sDoor_H = 128;        // doors in top and bottom walls
constexpr int32_t sDoor_V = 129;        // doors in left and right walls
constexpr int32_t sInWater = 418;       // InWaterSprite
constexpr int32_t sPixel = 569;         // the map's one-pixel sprite
constexpr int32_t sShadow = 648;
// The lone figures': four poses, a swing of eight frames, the buyers found by name, two idle frames.
constexpr int32_t sDeadGuy = 843;
constexpr int32_t sDwarfWorker = 844;
constexpr int32_t sFairy_Health = 845;
constexpr int32_t sFairy_Queen = 846;
constexpr int32_t sHeartGuy1 = 995;
constexpr int32_t sHeartGuy2 = 996;
constexpr int32_t sHungryGuy = 997;
constexpr int32_t sFrog = 998;
constexpr int32_t sTavin_Bow = 870;         // BowSprite: 3 frames
constexpr int32_t sTavinRevive_Beam0 = 871; // the revival ring's two beam colours, 4 frames each
constexpr int32_t sTavinRevive_Beam1 = 872;
constexpr int32_t sMenuCursor = 873;        // the game-over menu's cursor, 2 frames
constexpr int32_t sItem_Pendants = 874;     // one frame per pendant; 3 is the Pendant of Revival
constexpr int32_t sCursed = 875;            // the curse animation
constexpr int32_t sTavin_HitBox = 876;      // the hero's contact box
constexpr int32_t sGameOver = 877;          // the game-over sequence's picture
constexpr int32_t sHookshot_Start = 944;    // drawn where the hookshot's chain starts
constexpr int32_t sHookshot_Chain = 945;    // one piece of its chain, 2 frames

// The maze shooter: its cabinet game, the maze objects and the invaders game of its small cabinet.
constexpr int32_t oZedazid_Hero = 345;
constexpr int32_t oZedazid_Laser = 346;
constexpr int32_t oZedazid_MiniArcade_Alien = 347;  // the aliens' parent; 348 to 351 are its four kinds
constexpr int32_t oZedazid_MiniArcade_Alien1 = 348;
constexpr int32_t oZedazid_MiniArcade_Alien2 = 349;
constexpr int32_t oZedazid_MiniArcade_Alien3 = 350;
constexpr int32_t oZedazid_MiniArcade_Alien4 = 351;
constexpr int32_t oZedazid_MiniArcade_Explosion = 352;
constexpr int32_t oZedazid_MiniArcade_Game = 353;
constexpr int32_t oZedazid_MiniArcade_Laser = 354;
constexpr int32_t oZedazid_MiniArcade_Ship = 355;
constexpr int32_t oZedazid_MiniArcade = 356;
constexpr int32_t oZedazid_Robot_Destroyed = 357;
constexpr int32_t oZedazid_Robot = 358;
constexpr int32_t sZedazid_Wall = 970;           // 4 x 4, stretched along a wall segment
constexpr int32_t sZedazid_DoorH = 971;          // a closed door in a horizontal segment
constexpr int32_t sZedazid_DoorV = 972;          // a closed door in a vertical segment
constexpr int32_t sZedazid_Life = 973;           // one spare life, 7 x 8
constexpr int32_t sZedazid_Hero_Stand = 974;
constexpr int32_t sZedazid_Hero_Walk = 975;
constexpr int32_t sZedazid_Hero_Shoot = 976;     // frames 0-4: up, up diagonal, sideways, down diagonal, down
constexpr int32_t sZedazid_Hero_Death = 977;
constexpr int32_t sZedazid_Laser = 978;          // frames 0-3 the hero's shots, 4-7 the robots'
constexpr int32_t sZedazid_Robot_Stand = 979;
constexpr int32_t sZedazid_Robot_Up = 980;
constexpr int32_t sZedazid_Robot_Down = 981;
constexpr int32_t sZedazid_Robot_Left = 982;
constexpr int32_t sZedazid_Robot_Right = 983;
constexpr int32_t sZedazid_Robot_Mask = 984;     // worn only while the robot moves
constexpr int32_t sZedazid_Robot_Explosion = 985;
constexpr int32_t sZedazid_MiniArcade = 986;
constexpr int32_t sZedazid_MiniArcade_Frame = 987;  // the invaders screen's frame; its width sets the border
constexpr int32_t sZedazid_MiniArcade_Alien1 = 988;  // 988 to 991: the four alien kinds
constexpr int32_t sZedazid_MiniArcade_Ship = 992;
constexpr int32_t sZedazid_MiniArcade_Laser = 993;
constexpr int32_t sZedazid_MiniArcade_Explosion = 994;
constexpr int32_t sndZedazid_HeroDeath = 176;
constexpr int32_t sndZedazid_HeroShot = 177;     // also the invaders ship's shot
constexpr int32_t sndZedazid_RobotShot = 178;
constexpr int32_t sndZedazid_Explosion = 179;    // also the invaders ship's destruction
constexpr int32_t sndZedazid_RobotPhrase0 = 180;  // the ten robot phrases are 180 to 189
// The arcade cabinets: the world cabinet every cabinet derives from, the coin-credit base, the
// occupied cabinet (the cabinet table's "any other type"), and the sprites they find by name.
constexpr int32_t oArcade_Fake = 7;
constexpr int32_t oArcades = 334;
constexpr int32_t oArcade = 335;
constexpr int32_t sArcade_Screen_Vespira = 901;  // "sArcade_Screen_" + game name, 3 frames each
constexpr int32_t sArcadeScreen0 = 906;          // "sArcadeScreen" + 0..3, the occupied cabinets' pictures
constexpr int32_t sArcadePlayer0 = 910;          // "sArcadePlayer" + 0..13, three poses each
constexpr int32_t sArcadePlayerTMNT = 924;
// The villagers and quest characters (objects found by name in the room templates).
constexpr int32_t oPrisoner = 258;
constexpr int32_t oNPC_OldLady = 235;
constexpr int32_t oVillager_King = 310;
constexpr int32_t oVillager_ChessPlayer = 311;
constexpr int32_t oVillager_Elder = 312;
constexpr int32_t oVillager_TreasureBoy = 313;
constexpr int32_t oVillager_Librarian = 314;
constexpr int32_t oVillager_MirrorLady = 315;
constexpr int32_t oVillager_ShopKeeper_Potions = 316;
constexpr int32_t oVillager_Orvessa = 317;
constexpr int32_t oVillager_ArcadeKid1 = 318;
constexpr int32_t oVillager_BarGirl = 319;
constexpr int32_t oVillager_Brad = 320;
constexpr int32_t oVillager_Creep = 321;
constexpr int32_t oVillager_Farmer = 322;
constexpr int32_t oVillager_Gambler = 323;
constexpr int32_t oVillager_Cowboy = 324;
constexpr int32_t oVillager_DesertMan = 325;
constexpr int32_t oVillager_SwordMan = 326;
constexpr int32_t oVillager_Woman = 327;
constexpr int32_t oTMNT_Don = 307;
constexpr int32_t oTMNT_Mic = 308;
constexpr int32_t oVillager_Walking_0 = 329;
constexpr int32_t sPrisoner0 = 803;        // sPrisoner0 to sPrisoner14, 4 frames each
constexpr int32_t sVillager_King_Down = 818;  // then one "_Down" sprite per villager above, in order, to 836
constexpr int32_t sVillager_Treeman_Down = 836;  // the tree, then his change, 6 frames
constexpr int32_t sNPC_OldLady = 837;      // asleep, awake, waking, grey: 4 frames
constexpr int32_t sRaziSplash = 838;        // a drop of the ring in flight
constexpr int32_t sRazi_SplashLarge = 839;  // the splash at the centre

// Sounds.
constexpr int32_t sndCapeOn = 144;
constexpr int32_t sndCapeOff = 145;

// Sequences.
constexpr int32_t seqGameOver = 2;

// Shaders.
constexpr int32_t shCRT = 0;
constexpr int32_t shMosaic = 1;
constexpr int32_t shPixelRender = 2;

// Audio groups.
constexpr int32_t agSFX = 1;
constexpr int32_t agMusic = 2;

// The chess board: the object, its sprites (the board picture, the last-move mark, the pieces in
// the order of "kqbnrp PRNBQK", the cursor, the selection mark, the message window and its icon)
// and its sounds.
constexpr int32_t oChessBoard = 49;
constexpr int32_t sChessBoard = 925;
constexpr int32_t sChessLastMove = 926;
constexpr int32_t sChessPieces = 927;
constexpr int32_t sChessCursor = 928;
constexpr int32_t sChessSelected = 929;
constexpr int32_t sChessWindow = 930;
constexpr int32_t sChessWindowIcon = 931;
constexpr int32_t sndChessMove = 190;
constexpr int32_t sndChessCapture = 191;
constexpr int32_t sndChessCheck = 192;
constexpr int32_t sndChessGameOver = 193;
constexpr int32_t sndChessRefuse = 194;

}  // namespace bw::game::asset
