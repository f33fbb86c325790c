// Tweak file list and global tunables: the scripts that start-up reads, in
// their fixed order, each against the table of the module that owns it; the
// global table of "Tweak.script", whose tunables many modules share; and the
// game types of the multiplayer set-up ("gametypes.script"). Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/tweak.h"
#include "net/mgtype.h"

// Room of a text tunable, terminator included.
constexpr size_t TWEAK_TEXT_CAPACITY = 64;

// A start-up script and the table of the module that owns it.
struct TweakStartUpScript {
    // Both members are plain pointers, so an entry owns neither the name nor the table. What they
    // point at has to live as long as the list does, which static tables and string literals
    // satisfy.
    const char* fileName;
    // Pairs the script with the module whose variables it sets. A wrong pointer here still
    // compiles, because every table has the same type, so check the pairing by hand when entries
    // are moved.
    const TweakEntry* table;
};
// The count has to agree with the initialiser of the array. A 26th entry would not compile, but
// with only 24 the last slot would be filled with null pointers without an error, and a loop over
// the constant would still visit it. Change the number together with the list.
constexpr size_t TWEAK_START_UP_SCRIPTS = 25;
// The start-up scripts, in the order they are read.
extern const TweakStartUpScript tweakStartUpScripts[TWEAK_START_UP_SCRIPTS];

// Reads the 25 start-up scripts in order, then starts the crate module and
// loads the parade scripts. A missing script ends the program.
void tweakAllFilesLoad();

// A game type of the multiplayer set-up: net/mgtype.h.

// The game types: one heap block, the count followed by the records. Every
// field that the script does not set reads as all ones.
struct GameTypeTable {
    // Number of records that follow in the same block. It is signed, as is TWEAK_GAME_TYPES_MAX,
    // so the two compare without a conversion. A valid index for types() runs from 0 to count - 1.
    int32_t count;
    // Adding 1 to this steps over the whole header, here 4 bytes, so record i lies at byte 4 + i *
    // sizeof(GameType) of the block. There is no bounds check, and the result is meaningful only
    // for a block allocated with room for the records: a GameTypeTable declared as an ordinary
    // variable has nothing behind it. The pointer belongs to the block and dies with it in
    // tweakGameTypesFree.
    GameType* types() { return reinterpret_cast<GameType*>(this + 1); }
};
// Pins the records to byte 4. A new field in the header would move them and change the size to
// allocate, so the build stops here instead of letting any code that counts on a 4-byte header
// read shifted records.
static_assert(sizeof(GameTypeTable) == 4);

// Most game types read; a larger count is cut to it.
constexpr int32_t TWEAK_GAME_TYPES_MAX = 256;

// The game types; null until tweakGameTypesLoad.
extern GameTypeTable* tweakGameTypes;
// Builds the game-type table from "gametypes.script" (a missing file ends the
// program). Sections beyond the count are ignored; names are cut to 41
// characters.
void tweakGameTypesLoad();
// Releases the game-type table.
void tweakGameTypesFree();

// The per-ship-type hyperspace costs, filled by "hyperspace" rows.
extern TweakShipTypeQuad tweakHyperspaceCosts[TWEAK_SHIP_TYPES];

// The tunables of "Tweak.script", by kind; each keeps its compiled default
// until the script sets it. Arrays by tactics are indexed Evasive, Neutral,
// Aggressive; by direction TRANS_UP .. TRANS_BACK; by class CLASS_Mothership
// .. CLASS_NonCombat. Colours are packed, red in the low byte.
extern char TM_TechListFont[TWEAK_TEXT_CAPACITY];
// These texts are true arrays, so sizeof gives the full 64 bytes in every file that includes the
// header. The longest text is 63 characters plus the terminator, and whoever writes one has to
// keep within that.
extern char TM_Font[TWEAK_TEXT_CAPACITY];
// This and useMission are the two texts of the block whose names do not mark them as fonts. The
// same limit of 63 characters holds for them.
extern char DefaultScenario[TWEAK_TEXT_CAPACITY];
extern char useMission[TWEAK_TEXT_CAPACITY];
extern char TW_DISTANCE_READOUT_FONT[TWEAK_TEXT_CAPACITY];
extern char TW_CURSORTEXT_FONT[TWEAK_TEXT_CAPACITY];
extern char cmShipListFontName[TWEAK_TEXT_CAPACITY];
extern char svShipStatFontName[TWEAK_TEXT_CAPACITY];
extern char lmShipListFontName[TWEAK_TEXT_CAPACITY];
extern char rmTechListFontName[TWEAK_TEXT_CAPACITY];
extern char rmTechInfoFontName[TWEAK_TEXT_CAPACITY];
extern char ioShipListFontName[TWEAK_TEXT_CAPACITY];
extern char mgListOfGamesFontName[TWEAK_TEXT_CAPACITY];
extern char mgChatWindowFontName[TWEAK_TEXT_CAPACITY];
extern char mgUserNameFontName[TWEAK_TEXT_CAPACITY];
extern char mgCurrentChannelFontName[TWEAK_TEXT_CAPACITY];
extern char mgChannelListTitleFontName[TWEAK_TEXT_CAPACITY];
extern char mgChannelListFontName[TWEAK_TEXT_CAPACITY];
extern char mgGameListTitleFontName[TWEAK_TEXT_CAPACITY];
extern char mgGameChatFontName[TWEAK_TEXT_CAPACITY];
extern char mgGameUserNameFontName[TWEAK_TEXT_CAPACITY];
extern char mgCurrentGameFontName[TWEAK_TEXT_CAPACITY];
extern char mgOptionsFontName[TWEAK_TEXT_CAPACITY];
extern char mgConnectingFontName[TWEAK_TEXT_CAPACITY];
extern char mgMessageBoxFontName[TWEAK_TEXT_CAPACITY];
extern char lgProtocalFontName[TWEAK_TEXT_CAPACITY];
extern char poHeadingFontName[TWEAK_TEXT_CAPACITY];
extern char poTextFontName[TWEAK_TEXT_CAPACITY];

// The four selection font names are pointers, unlike the arrays above: sizeof gives the size of a
// pointer, not the room for text, and copying into them in place is not a way to set them. Call
// tweakHeapStringsFree while the game's heap is still open, and keep no copy of these pointers
// beyond that call.
extern char* selFontName0;
extern char* selFontName1;
extern char* selFontName2;
extern char* selFontName3;
// Releases the tunables that are copies on the game's heap (the selection
// font names), so that a heap closed after them leaves no pointer into it.
void tweakHeapStringsFree();

// With red in the low byte, colour & 0xFF yields red: for 0x00204080 that is 0x80, or 128. A value
// written as red-green-blue hex digits, with red leading, would therefore show up with red and
// another channel exchanged.
extern uint32_t TM_StandardTextColor;
extern uint32_t TM_CantAffordTextColor;
extern uint32_t TM_SelectionTextColor;
extern uint32_t TM_SelectionRectColor;
extern uint32_t R1BulletColor;
extern uint32_t R2BulletColor;
extern uint32_t TW_MOVE_PIZZA_COLOR;
extern uint32_t TW_MOVE_ENEMY_COLOR;
extern uint32_t TW_MOVE_HEADING_COLOR;
extern uint32_t TW_MOVE_SPOKE_COLOR;
extern uint32_t TW_MOVE_POINT_LINE_COLOR;
extern uint32_t TW_MOVE_ORIGIN_COLOR;
extern uint32_t TW_SELECT_BOX_COLOR;
extern uint32_t TW_SHIP_LINE_COLOR;
extern uint32_t TW_SHIP_LINE_CLOSEST_COLOR;
extern uint32_t TW_DISTANCE_READOUT_COLOR;
extern uint32_t TW_CURSORTEXT_COLOR;
extern uint32_t TW_MOVETO_LINE_COLOR;
extern uint32_t TW_MOVETO_PULSE_COLOR;
extern uint32_t TW_ATTMOVETO_LINE_COLOR;
extern uint32_t TW_ATTMOVETO_PULSE_COLOR;
extern uint32_t TO_SPHERE_COLOR;
extern uint32_t TO_PULSE1_COLOR;
extern uint32_t TO_PULSE2_COLOR;
extern uint32_t TO_CROSS_COLOR1;
extern uint32_t TO_CROSS_COLOR2;
extern uint32_t cmStandardTextColor;
extern uint32_t cmClassHeadingTextColor;
extern uint32_t cmSelectionTextColor;
extern uint32_t cmBuildingTextColor;
extern uint32_t cmProgressShipColor;
extern uint32_t cmProgressTotalColor;
extern uint32_t cmCapsExceededTextColor;
extern uint32_t lmShipListTextColor;
extern uint32_t lmShipSelectedTextColor;
extern uint32_t lmUsedColor;
extern uint32_t lmAvailableColor;
extern uint32_t rmSelectionTextColor;
extern uint32_t rmResearchingTextColor;
extern uint32_t rmCantResearchTextColor;
extern uint32_t rmStandardTextColor;
extern uint32_t rmClassHeadingTextColor;
extern uint32_t rmProgressToGoColor;
extern uint32_t rmProgressDoneColor0;
extern uint32_t rmProgressDoneColor1;
extern uint32_t rmLabActiveColor;
extern uint32_t rmPulseColor;
extern uint32_t rmNoResearchItemColor;
extern uint32_t rmMarqueeOnColor;
extern uint32_t rmMarqueeSemiOnColor;
extern uint32_t rmMarqueeOffColor;
extern uint32_t ioListTextColor;
extern uint32_t ioSelectedTextColor;
// Declared as a normal and a dark variable. They are set independently, so changing one does not
// derive the other.
extern uint32_t selShipResourceColor;
extern uint32_t selShipDarkResourceColor;
extern uint32_t selSelectingColor;
// Health has three sets of green, yellow and red: plain, dark and solid. A change of hue usually
// has to be made in all three, since no set is computed from another here. The factors that go
// with them, selShipHealthGreenFactor and selShipHealthYellowFactor, are among the floats; there
// is no factor for red.
extern uint32_t selShipHealthGreen;
extern uint32_t selShipHealthYellow;
extern uint32_t selShipHealthRed;
extern uint32_t selShipHealthDarkGreen;
extern uint32_t selShipHealthDarkYellow;
extern uint32_t selShipHealthDarkRed;
extern uint32_t selShipHealthSolidGreen;
extern uint32_t selShipHealthSolidYellow;
extern uint32_t selShipHealthSolidRed;
// Fuel has just green and red, each with a dark partner, so code written for the three health
// colours cannot be reused here unchanged.
extern uint32_t selFuelColorGreen;
extern uint32_t selFuelColorRed;
extern uint32_t selFuelColorDarkGreen;
extern uint32_t selFuelColorDarkRed;
extern uint32_t mgGameWhisperedColor;
extern uint32_t mgGamePrivateChatColor;
extern uint32_t mgGameNormalChatColor;
extern uint32_t mgGameMessageChatColor;
extern uint32_t mgWhisperedColor;
extern uint32_t mgPrivateChatColor;
extern uint32_t mgNormalChatColor;
extern uint32_t mgMessageChatColor;
extern uint32_t mgUserNameColor;
extern uint32_t mgCurrentChannelColor;
extern uint32_t mgChannelTitleColor;
extern uint32_t mgChannelListNormalColor;
extern uint32_t mgChannelListSelectedColor;
extern uint32_t mgTitleFlashColor;
extern uint32_t mgGameListTitleColor;
extern uint32_t mgGameListNormalColor;
extern uint32_t mgGameListSelectedColor;
extern uint32_t mgGameListStartedColor;
extern uint32_t mgGameListDiffVersionColor;
extern uint32_t mgCurrentGameColor;
extern uint32_t mgNumberOfHumansColor;
extern uint32_t mgNumberOfComputersColor;
extern uint32_t mgConnectingStatusColor;
extern uint32_t mgMessageBoxColor;
extern uint32_t lgProtocalFontColor;
extern uint32_t alliescolor;
extern uint32_t TW_MOVE_ATTACK_POINT_LINE_COLOR_IN_RANGE;
extern uint32_t TW_MOVE_ATTACK_POINT_LINE_COLOR_NOT_IN_RANGE;
extern uint32_t TW_MOVE_ATTACK_PIE_COLOR;
extern uint32_t TW_MOVE_ATTACK_SPOKE_COLOR;
extern uint32_t versionColor;
// COLOUR and COLOR both occur from here on, sometimes in neighbouring names. Take the spelling
// exactly as declared, because a differently spelt extern elsewhere names another variable and
// fails at link time.
extern uint32_t TW_MOVE_HYPERSPACE_COLOUR;
extern uint32_t TW_MOVE_POINT_HYPERSPACE_LINE_COLOR;
extern uint32_t TW_MOVE_SPOKE_HYPERSPACE_COLOR;
extern uint32_t TW_MOVE_HEADING_HYPERSPACE_COLOR;
extern uint32_t TW_RU_READOUT_COLOR_BAD;
extern uint32_t TW_RU_READOUT_COLOR_GOOD;
// The inward and outward pings each have a colour here and a rate, a smallest size and a largest
// size among the floats (TW_OV_PING_RATE_IN and the five after it). Tune the four values of one
// direction together.
extern uint32_t TW_OV_PING_COLOUR_IN;
extern uint32_t TW_OV_PING_COLOUR_OUT;
extern uint32_t TW_GRAVWELL_SPHERE_COLOUR;
extern uint32_t TW_CLOAKGENERATOR_SPHERE_COLOUR;
extern uint32_t TW_DFGF_SPHERE_COLOUR;
extern uint32_t TW_PROXIMITY_SPHERE_COLOUR;
extern uint32_t TW_PROXIMITY_SPHERE_COLOUR_FOUND;
extern uint32_t TW_PROXIMITY_RING_COLOUR;

extern float cmFloatRefundRatio;
extern float RETALIATE_ZONE;
extern float BLAST_CONSTANT;
extern float BLAST_RADIUS_MULTIPLE_DEFAULT;
extern float BLAST_DAMAGE_MAX_PERCENT;
extern float BLAST_CONSTANT_SCUTTLE;
extern float BLAST_RADIUS_SCUTTLE_BONUS;
extern float BLAST_DAMAGE_MAX_PERCENT_SCUTTLE;
// From here to ROLLCRAZYHI stand four groups of six, each with a low and a high end for yaw, pitch
// and roll. The ends are separate variables and nothing in the declarations keeps LO below HI, so
// when one end is changed, look at its partner too.
extern float YAWEXPLOSIONROCKLO;
extern float YAWEXPLOSIONROCKHI;
extern float PITCHEXPLOSIONROCKLO;
extern float PITCHEXPLOSIONROCKHI;
extern float ROLLEXPLOSIONROCKLO;
extern float ROLLEXPLOSIONROCKHI;
extern float YAWROCKLO;
extern float YAWROCKHI;
extern float PITCHROCKLO;
extern float PITCHROCKHI;
extern float ROLLROCKLO;
extern float ROLLROCKHI;
extern float YAWCAREENLO;
extern float YAWCAREENHI;
extern float PITCHCAREENLO;
extern float PITCHCAREENHI;
extern float ROLLCAREENLO;
extern float ROLLCAREENHI;
extern float YAWCRAZYLO;
extern float YAWCRAZYHI;
extern float PITCHCRAZYLO;
extern float PITCHCRAZYHI;
extern float ROLLCRAZYLO;
extern float ROLLCRAZYHI;
extern float RENDER_VIEWABLE_FADE;
extern float RENDER_MAXVIEWABLE_FADE;
extern float BG_RADIUS;
// One variable for each of nine ship classes, in the same order as the RENDER_LIMIT group further
// down. They are separate objects, not an array, so a class number cannot index them by stepping
// from the first one; a lookup has to name each.
extern float RENDER_FADE_MOTHERSHIP;
extern float RENDER_FADE_HEAVYCRUISER;
extern float RENDER_FADE_CARRIER;
extern float RENDER_FADE_DESTROYER;
extern float RENDER_FADE_FRIGATE;
extern float RENDER_FADE_CORVETTE;
extern float RENDER_FADE_FIGHTER;
extern float RENDER_FADE_RESOURCE;
extern float RENDER_FADE_NONCOMBAT;
extern float VERYBIGSHIP_SIZE;
extern float OUT_OF_FUEL_FRICTION;
extern float SHIP_CRAZY_FRICTION;
extern float DONT_DRIFT_FRICTION;
extern float CONSIDERED_STILL_LO;
extern float CONSIDERED_STILL_HI;
extern float pieMaxMoveHorizontal;
extern float pieMaxMoveVertical;
// The larger bound is declared before the smaller one, the reverse of the LO and HI pairs above.
extern float pieCircleSizeMax;
extern float pieCircleSizeMin;
extern float TW_CURSORTEXT_DELAY_TIME;
extern float TW_MOVETO_CIRCLE_RADIUS;
extern float TW_MOVETO_PULSE_SPEED_SCALE;
extern float TW_MOVETO_ENDCIRCLE_RADIUS;
extern float TO_PULSE1_SPEED;
extern float TO_PULSE2_SPEED;
extern float TO_DELAY_PULSE1;
extern float TO_DELAY_PULSE2;
extern float TO_CROSS_HALF_SIZE;
extern float TO_PULSE1_SIZE;
extern float TO_PULSE2_SIZE;
extern float FLASH_TIMER;
extern float COLLDAMAGE_VELOCITY_TANGENT_SCALE;
extern float COLLDAMAGE_DEFAULTMIN_FRACTION;
extern float COLLDAMAGE_DEFAULTMAX_FRACTION;
extern float PLAYERLOSE_SHIPDEATHTIMEMIN;
extern float PLAYERLOSE_SHIPDEATHTIMEMAX;
extern float WAIT_TIME_TO_QUIT;
extern float WAIT_TIME_TO_WIN;
extern float FACEOFF_DISTANCE;
extern float STATFIGHT_TIMEOUT_TIME;
extern float GUNTUNE_SPEED;
extern float selMinSelectionRadius;
extern float selDepthSelectMultiplier;
extern float TW_NOONE_SEE_TIME;
extern float TW_FIRST_SEE_TIME;
extern float TW_SECOND_SEE_TIME;
extern float tweakMinDistBeforeTargetLoss;
// One value per tactics setting: index 0 is Evasive, 1 Neutral and 2 Aggressive. An index of 3
// would already read past the end.
extern float tweakRandomNess[3];
extern float tweakBoostIfDodging;
extern float tweakBoostIfFlightMan;
extern float attrVELOCITY_TOWARDS;
extern float attrVELOCITY_TOWARDS_DEVIATION;
extern float attrKillerCollDamage;
extern float attrHEADSHOTVELOCITY_TOWARDS;
extern float attrHEADSHOTVELOCITY_TOWARDS_DEVIATION;
extern float attrHEADSHOTKillerCollDamage;
extern float attrRING_WIDTH_SCALE;
// One value per direction, index 0 for TRANS_UP up to index 5 for TRANS_BACK, so the direction
// constant serves directly as the index.
extern float capitalSideModifiers[6];
extern float friendlyFireModifier;
extern float TW_RETIRE_MONEYBACK_RATIO;
extern float mrNumberDoublePressTime;
extern float mrFastMoveShipClickTime;
extern float TW_ScuttleReconfirmTime;
extern float TW_Bounty_ResourcesCollected;
extern float TW_Bounty_AllyStrength;
extern float TW_Bounty_ResourcesKilled;
extern float TW_HARVESTER_DAMAGE_PER_SECOND;
// One value per ship class, indexes 0 to 8. Its partner for speed,
// capShipLieFlatInGeneralSpeedSqrTolerance, has the same indexing but stands in the next group and
// is a squared quantity, so the two are not compared alike.
extern float capShipLieFlatInGeneralDistanceTolerance[9];
extern float TW_HOLDING_PATTERN_PATHTIME;
extern float TW_HOLDING_PATTERN_PATH_DISTANCE;
extern float TW_HOLDING_PATTERN_NUM_TURNS;
extern float TW_HOLDING_PATTERN_PATH_MAX_SPEED;
extern float MINING_BASE_ROTATION_SPEED;
extern float MINING_BASE_VERTICAL_DIST_HACK;
extern float TW_HOLDING_PATTERN_HEADING_COEFFICIENT;
extern float TW_HOLDING_PATTERN_RIGHT_COEFFICIENT;
extern float selShipHealthGreenFactor;
extern float selShipHealthYellowFactor;
extern float COLLISION_CLEAR_TIME;
extern float COLLISION_REPULSE_FACTOR;
// Nine separate angles: X, Y and Z for the scaffold and for each of its two fingers.
extern float SCAFFOLD_SCARRED_ROTX;
extern float SCAFFOLD_SCARRED_ROTY;
extern float SCAFFOLD_SCARRED_ROTZ;
extern float SCAFFOLDFINGERA_SCARRED_ROTX;
extern float SCAFFOLDFINGERA_SCARRED_ROTY;
extern float SCAFFOLDFINGERA_SCARRED_ROTZ;
extern float SCAFFOLDFINGERB_SCARRED_ROTX;
extern float SCAFFOLDFINGERB_SCARRED_ROTY;
extern float SCAFFOLDFINGERB_SCARRED_ROTZ;
extern float SALVAGE_MIN_RETROFIT_TIME;
extern float SALVAGE_MAX_RETROFIT_TIME;
extern float TW_R1_MOTHERSHIP_DOOR_OFFSET_MODIFIER;
extern float TW_SCUTTLE_CONFIRM_TIME;
extern float TW_MULTIPLAYER_HYPERSPACE_WAIT_IN_ETHER_TIME;
extern float TW_PING_MAX_DISPERSAL;
extern float TW_OV_PING_RATE_IN;
extern float TW_OV_PING_MIN_SIZE_IN;
extern float TW_OV_PING_MAX_SIZE_IN;
extern float TW_OV_PING_RATE_OUT;
extern float TW_OV_PING_MIN_SIZE_OUT;
extern float TW_OV_PING_MAX_SIZE_OUT;
extern float TW_HYPERSPACE_TELEGRAPH_WAIT_TIME;
// Four steps with a variable each. Their order is a matter of the values set, as nothing here
// forces a later step to be the larger.
extern float TW_SV_MAN_VERY_LOW;
extern float TW_SV_MAN_LOW;
extern float TW_SV_MAN_MEDIUM;
extern float TW_SV_MAN_HIGH;
extern float TW_R1_DOOR_DOCK_TOLERANCE;
extern float SLOW_INTERNETPRINTTIME;
extern float TW_GLOBAL_PASSIVE_ATTACK_CANCEL_MODIFIER;
extern float twHyperedIntoDamage;
extern float twHyperingInDamage;
extern float TW_BURST_ATTACK_FORCE_MODIFIER;
extern float burstRadius;
// Regrowth speed of a regrowth volume by its rate index 0-7.
extern float REGROW_RATE_MODIFIER[8];
extern float armourPiercingModifier;

// The names with SQR hold squares and belong against a squared length, which spares the square
// root. A distance of 300 corresponds to 90000 here; testing a plain distance against that number
// would let through everything up to 90000 instead of 300.
extern float RENDER_VIEWABLE_DISTANCE_SQR;
extern float RENDER_MAXVIEWABLE_DISTANCE_SQR;
extern float RENDER_LIMIT_MOTHERSHIP;
extern float RENDER_LIMIT_HEAVYCRUISER;
extern float RENDER_LIMIT_CARRIER;
extern float RENDER_LIMIT_DESTROYER;
extern float RENDER_LIMIT_FRIGATE;
extern float RENDER_LIMIT_CORVETTE;
extern float RENDER_LIMIT_FIGHTER;
extern float RENDER_LIMIT_RESOURCE;
extern float RENDER_LIMIT_NONCOMBAT;
extern float capShipLieFlatInGeneralSpeedSqrTolerance[9];
extern float GLANCE_COLLISION_VEL_RATIO;

extern int32_t TW_CURSORTEXT_X;
extern int32_t TW_CURSORTEXT_Y;
extern int32_t MIN_SHIPS_TO_FIGHT;
extern int32_t ferSelectedDotMarginX;
extern int32_t ferSelectedDotMarginY;
extern int32_t feMenuScreenMarginX;
extern int32_t feMenuScreenMarginY;
extern int32_t feMenuOverlapMarginX;
extern int32_t feMenuOverlapMarginY;
extern int32_t cmSelectTopAdjust;
extern int32_t cmSelectBottomAdjust;
extern int32_t cmSelectLeftAdjust;
extern int32_t cmSelectRightAdjust;
extern int32_t TO_PLAYERLIST_Y;
extern int32_t TO_PLAYERLIST_X;
extern int32_t resourceStartSmall;
extern int32_t resourceStartMedium;
extern int32_t resourceStartLarge;
extern int32_t tweakCheckMissileTargetLossRate;
extern int32_t tweakNumTimesCheck;
extern int32_t TW_ProximitySensorSearchRate;
extern int32_t mrFastMoveShipClickX;
extern int32_t mrFastMoveShipClickY;
// A MASK and its FRAME belong together. In a test of the form (counter & mask) == frame, mask 15
// and frame 4 hold at 4, 20, 36 and so on, while frame 20 would never match because it has a bit
// outside the mask. Change both with that in mind.
extern int32_t TUTORIAL_QIV_UPDATE_MASK;
extern int32_t TUTORIAL_QIV_UPDATE_FRAME;
extern int32_t SP_QIV_UPDATE_FRAME;
extern int32_t MINE_DO_SEARCH_MASK;
extern int32_t CHECKBOGEY_FRAME;
extern int32_t SPHERE_CHECK_TARGET_MASK;
extern int32_t SPHERE_CHECK_TARGET_FRAME;
extern int32_t CHECK_ATTACKMOVE_TO_MOVE_RATE;
extern int32_t CHECK_ATTACKMOVE_TO_MOVE_FRAME;
extern int32_t FORMATION_ERROR_CALCULATE_RATE;
extern int32_t FORMATION_ERROR_CALCULATE_FRAME;
extern int32_t EnemyNearByCheckRate;
extern int32_t EnemyNearByCheckFrame;
extern int32_t RetreatCheckRate;
extern int32_t RetreatCheckFrame;
extern int32_t ATTACKMEMORY_CLEANUP_RATE;
extern int32_t ATTACKMEMORY_CLEANUP_FRAME;
// The partner of TW_ProximitySensorSearchRate, which is declared some twenty lines earlier.
extern int32_t TW_ProximitySensorSearchFrame;
extern int32_t CHECK_PASSIVE_ATTACK_RATE;
extern int32_t CHECK_PASSIVE_ATTACK_WHILEMOVING_RATE;
extern int32_t CHECK_SHIP_OUTOFWORLD_RATE;
// Level setting: minor asteroids (Asteroid0) get physics in single player (a
// field of the campaign's state record, saved with it).
extern int32_t& Asteroid0sCanMove;
extern int32_t REFRESH_RENDERLIST_RATE;
extern int32_t REFRESH_RENDERLIST_FRAME;
extern int32_t REFRESH_MINORRENDERLIST_RATE;
extern int32_t REFRESH_MINORRENDERLIST_FRAME;
// This one rate has two frames, REFRESH_COLLBLOB_FRAME and REFRESH_COLLBLOB_BATTLEPING_FRAME, so a
// new rate has to suit both.
extern int32_t REFRESH_COLLBLOB_RATE;
extern int32_t REFRESH_COLLBLOB_FRAME;
extern int32_t REFRESH_COLLBLOB_BATTLEPING_FRAME;
extern int32_t REFRESH_RESEARCH_RATE;
extern int32_t REFRESH_RESEARCH_FRAME;
extern int32_t CHECK_BOUNTIES_RATE;
extern int32_t CHECK_BOUNTIES_FRAME;
extern int32_t CLOAKGENERATOR_CLOAKCHECK_RATE;

// These are unsigned: subtracting a larger number wraps to a huge value instead of going negative,
// and a negative int32_t compared with one is converted first, so -1 counts as 4294967295.
extern uint32_t MAX_MOVE_DISTANCE;
extern uint32_t MAX_HARVEST_DISTANCE;
extern uint32_t TW_FIRST_SEE_PERCENTAGE;
extern uint32_t TW_SECOND_SEE_PERCENTAGE;
extern uint32_t lagSlowCompX;
extern uint32_t lagSlowCompY;
extern uint32_t lagSlowIntX;
extern uint32_t lagSlowIntY;

// A full 32-bit integer, so it has to be set by a 4-byte write; a write one byte wide would leave
// the other three bytes as they were.
extern int32_t shipsRetaliate;

// Two 16-bit values. A 4-byte write would run over into whatever follows, and a number above 65535
// loses its upper bits: 70000 would be kept as 4464.
extern uint16_t singleMachineNumPlayers;
extern uint16_t TW_MESSAGE_DELAY_TIME;

// A single byte, so the range is 0 to 255 and 300 would be kept as 44.
extern uint8_t AUTOSTABILIZE_FRAME_KICK_IN;
