// Battle chatter: the local player's ships talk about what happens around
// them.  Each line is one of 88 chatter events; each event has tunable
// chances that thin its lines out by a global frequency, by the speaking
// ship's distance from the camera, by the time since it was last said and by
// the distance from where it was last said.  A line that passes is requested
// from the speech layer.  The battle pings' evaluation weighs the firepower
// and value on both sides of a battle and picks the lines that fit.  Every
// draw comes from random stream 8.  Main thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Ship;
struct Ping;
struct UnivObject;
struct TweakEntry;

// The chatter events: a row of the table each, named by its key in
// "BattleChatter.script"; the row is the event's number in every call.
enum : int32_t {
    CHAT_Fighter_Wingman,
    CHAT_Grp_PositiveBattle,
    CHAT_Grp_PositiveBattle_More,
    CHAT_Grp_NegativeBattle,
    CHAT_Grp_NegativeBattle_More,
    CHAT_Grp_NegativeBattle_More2,
    CHAT_Grp_NeutralBattle,
    CHAT_Grp_NeutralBattle_More,
    CHAT_Grp_FriendlyFire,
    STAT_AssGrp_FriendlyFire,
    STAT_Fighter_WingmanChased,
    STAT_Fighter_WingmanChased_Rsp,
    STAT_Fighter_WingmanHit,
    STAT_Fighter_WingmanHit_Rsp,
    STAT_Fighter_WingmanLethal,
    STAT_Fighter_WingmanDies,
    STAT_Fighter_LeaderChased,
    COMM_LInt_Kamikaze,
    STAT_Grp_StartBattleDisadvant,
    STAT_Grp_StartBattleDisadvant_Rsp,
    STAT_Grp_StartBattleFair,
    STAT_Grp_StartBattleFair_Rsp,
    STAT_Grp_StartBattleAdvantaged,
    STAT_Grp_StartBattleAdvantaged_Rsp,
    COMM_Group_Retreat,
    COMM_Group_Retreat_Rsp,
    STAT_Grp_WinningBattle,
    STAT_Grp_WinningBattle_Rsp,
    STAT_Grp_KickingButt,
    STAT_Grp_KickingButt_Rsp,
    STAT_Grp_BattleVaz,
    STAT_F_AssGrp_Victory,
    STAT_Grp_LosingBattle,
    STAT_Grp_LosingBattle_More,
    STAT_Grp_LosingBattle_Rsp,
    STAT_Grp_LosingBadly,
    STAT_Grp_LosingBadly_More,
    STAT_Grp_LosingBadly_Rsp,
    COMM_CannotComply,
    STAT_Strike_StuckInGrav,
    COMM_Grav_Off,
    STAT_Strike_AttackComplete,
    COMM_Kamikaze_NoTargets,
    COMM_HVette_BurstAttack,
    COMM_MLVette_ForceDrop,
    COMM_MissleDest_VolleyAttack,
    STAT_Grp_RetreatSuccessful,
    STAT_AssGrp_RetreatSuccessful,
    STAT_Grp_EnemyRetreated,
    STAT_AssGrp_EnemyRetreated,
    STAT_SCVette_DroppingOff,
    STAT_F_ShipStolen,
    STAT_Grp_InMineField,
    STAT_AssGrp_InMineField,
    STAT_F_CloakedShipsDetected,
    STAT_Grp_AttackRetaliate,
    STAT_Grp_AttackRetaliate_Repeat,
    STAT_AssGrp_AttackRetaliate,
    STAT_AssGrp_AttackRetaliate_Repeat,
    STAT_F_UnderAttackFromAlly,
    STAT_Grp_AttackFromAlly,
    STAT_F_EnemyProbe_Detected,
    STAT_F_GravWellDetected,
    STAT_Cap_Damaged,
    STAT_Cap_Dies,
    STAT_Cap_Dies_Report,
    STAT_Hyper_Abandoned,
    STAT_MoShip_LargeAttack,
    STAT_MoShip_LargeAttack_Resp,
    STAT_Cap_Launched,
    STAT_Cap_Welcomed,
    STAT_Cap_Damaged_Specific,
    STAT_Cap_ShipDocked,
    CHAT_Docking,
    CHAT_Docking_More,
    COMM_Cloak_CloakingOn,
    STAT_Cloak_CloakingOn_Resp,
    COMM_Cloak_InsufficientPower,
    STAT_Cloak_CloakPowerLow,
    COMM_Cloak_Decloak,
    STAT_SCVette_TargetAcquired,
    STAT_RepVette_StartedRepairs,
    STAT_RepVette_FinishedRepairs,
    STAT_Strike_LowOnFuel,
    STAT_Strike_OutOfFuel,
    COMM_F_ScuttleReaffirm,
    COMM_F_HyperspaceDetected,
    STAT_F_ProxSensor_Detection,
    CHATTER_EVENTS
};

struct ChatterEvent {
    const char* name;     // the key of its lines in the script
    uint32_t speechEvent; // the speech event word requested
    int32_t randomWeight; // chance weight in units of 1/65536
    double maxDistance;   // camera distance from which it is never said
    double expDistance;   // exponent of the distance falloff
    double minWavelength; // seconds within which a repeat is thinned out
    double expWavelength;
    double minRepeatProximity; // distance within which a repeat at the same place is thinned out; 0 none
    double expRepeatProximity;
    float lastTime;       // universe time it was last said
    Vector3 lastPosition; // where
};

// Per program: the events, starting from their defaults.
extern ChatterEvent chatterEvents[CHATTER_EVENTS];

// Per program: the global settings of "BattleChatter.script".  The global
// frequency is in units of 1/256 (the options slider sets it); input demos
// record it.
extern int32_t batGlobalFrequencyModifier;
extern int32_t batMouthpieceTries;
extern float batStandingFriendlyPower, batStandingFriendlyValue;
extern float batStandingEnemyPower, batStandingEnemyValue;
extern float batBSNKickingButt, batBSNWinning, batBSNNeutral, batBSNLosing;
extern float batBogeyAspect;
extern float batRetreatModifier;
extern float batGlobalFrequencyMin, batGlobalFrequencyMax;

// The keys of "BattleChatter.script": the global settings, and the seven
// per-event keys (the event fields' names) whose values are an event name
// and a number.
extern const TweakEntry chatterTweakTable[];

// Start-up: every event at its defaults, then the script (the global
// settings keep what was set before unless the script names them).
void chatterScriptLoad();
// Shut-down: nothing to do.
void chatterClose();
// Every event at its defaults; and the global settings as well.
void chatterEventsReset();
void chatterDefaultsSet();

// 1 when the event may be said now by the ship (or, without a ship, at the
// camera): its time and place tests.
int32_t chatterCanSay(int32_t event, Ship* ship);
// Says the event for the ship after its chance, distance and falloff rolls;
// the speech handle, or -1.  group is -1, or the handle of a line this one
// answers.
int32_t chatterSay(int32_t group, int32_t event, Ship* ship, int32_t variation);
// Says an event without a ship (at position, or null) after its time, place
// and chance tests; the speech handle, or -1.
int32_t chatterSayStatus(int32_t group, int32_t event, int32_t variation, const Vector3* position);

// A random ship of the local player among the ships, or null after
// batMouthpieceTries draws; the same accepting the given ship as well (null
// for no ships).
Ship* chatterPickOwnShip(Ship* const* ships, int32_t count);
Ship* chatterPickShipFrom(const Ship* ship, Ship* const* ships, int32_t count);
// 1 when the pursuer sits behind the ship and points at it.
int32_t chatterIsChased(const Ship* ship, const UnivObject* pursuer);

// One side's losses in a battle: power and value fade with the square of the
// seconds since the last loss.
struct ChatterLossTally {
    float power;
    float value;
    float time;
};

// The record a battle ping keeps of its battle (its user data).
struct PingBattle {
    int32_t enemyShips;
    int32_t friendlyShips;
    float radius;
    int32_t shipCount;
    ChatterLossTally enemyLosses;
    ChatterLossTally friendlyLosses;
    Ship* ships[]; // shipCount of them
};

// A ship of the battle died: its firepower and value go to its side's losses.
void chatterShipHitTally(Ship* ship, PingBattle* battle);
// A battle with enemies only: nothing is said.
void chatterPingStep();
// A battle with friendly ships only: friendly fire and attacks by allies,
// else a victory line.
void chatterPingShipsReport(Ping* ping, PingBattle* battle);
// A battle with ships of both sides: the ships' own lines, then a line on how
// the battle stands.
void chatterBattleAnalyze(Ping* ping, PingBattle* battle);

// A ship of the local player died: a line chosen by its class.
void chatterShipLost(Ship* ship);
// A ship has been launched: a capital ship announces it and another ship of
// its blob welcomes it.
void chatterDockExchange(Ship* ship);
// The global frequency from the options slider (0..100) on a power curve
// between batGlobalFrequencyMin and batGlobalFrequencyMax.
void chatterRateFromSlider(int32_t slider);
