// Battle chatter: the table of events with their defaults, the global
// settings and the keys of "BattleChatter.script".
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/chatter.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/tweak.h"

// Holds the live event table and global chatter settings, and the readers that let a script change
// them. A fixed table supplies each row's name and speech event word; chatterEventsReset copies
// those in beside the default tuning numbers. chatterScriptLoad resets the rows, then hands the
// key table to the tweak loader, whose per-event readers look up the name on the line and write
// into that event's row. Row number, enum value and event number are one and the same, so the
// orders have to agree. A static initialiser fills the rows at program start; until it runs, they
// are all zero with null names.
ChatterEvent chatterEvents[CHATTER_EVENTS];

// In units of 1/256, so 128 is a frequency of 0.5. This and the settings below have the same
// values again in chatterDefaultsSet; change a default in both places, or the value at start and
// the value after a reset will differ.
int32_t batGlobalFrequencyModifier = 128;
int32_t batMouthpieceTries = 4;
float batStandingFriendlyPower = 0.5f, batStandingFriendlyValue = 0.5f;
float batStandingEnemyPower = 0.5f, batStandingEnemyValue = 0.5f;
float batBSNKickingButt = 4.0f, batBSNWinning = 1.5f, batBSNNeutral = 0.75f, batBSNLosing = 0.25f;
float batBogeyAspect = 0.5f;
float batRetreatModifier = 1.5f;
float batGlobalFrequencyMin = -10.0f, batGlobalFrequencyMax = 1.5f;

namespace {

// The part of an event that the script can't tune. The rows below must follow the enum's order
// exactly, since the index found here is used as the event number. A surplus row fails to compile,
// but a lacking one leaves a null name at the end, which chatterEventFind would pass to strcmp.
struct ChatterRow {
    const char* name;
    uint32_t speechEvent;
};

// The events in their fixed order: key and speech event word.
constexpr ChatterRow chatterRows[CHATTER_EVENTS] = {
    {"CHAT_Fighter_Wingman", 0x100042D},
    {"CHAT_Grp_PositiveBattle", 0x1000445},
    {"CHAT_Grp_PositiveBattle_More", 0x1000446},
    {"CHAT_Grp_NegativeBattle", 0x1000447},
    {"CHAT_Grp_NegativeBattle_More", 0x1000448},
    {"CHAT_Grp_NegativeBattle_More2", 0x1000449},
    {"CHAT_Grp_NeutralBattle", 0x100044A},
    {"CHAT_Grp_NeutralBattle_More", 0x100044B},
    {"CHAT_Grp_FriendlyFire", 0x100044C},
    {"STAT_AssGrp_FriendlyFire", 0x280047E},
    {"STAT_Fighter_WingmanChased", 0x2000426},
    {"STAT_Fighter_WingmanChased_Rsp", 0x2000427},
    {"STAT_Fighter_WingmanHit", 0x2000428},
    {"STAT_Fighter_WingmanHit_Rsp", 0x2000429},
    {"STAT_Fighter_WingmanLethal", 0x200042A},
    {"STAT_Fighter_WingmanDies", 0x200042B},
    {"STAT_Fighter_LeaderChased", 0x200042C},
    {"COMM_LInt_Kamikaze", 0x400042E},
    {"STAT_Grp_StartBattleDisadvant", 0x2000432},
    {"STAT_Grp_StartBattleDisadvant_Rsp", 0x2000433},
    {"STAT_Grp_StartBattleFair", 0x2000434},
    {"STAT_Grp_StartBattleFair_Rsp", 0x2000435},
    {"STAT_Grp_StartBattleAdvantaged", 0x2000436},
    {"STAT_Grp_StartBattleAdvantaged_Rsp", 0x2000437},
    {"COMM_Group_Retreat", 0x4000438},
    {"COMM_Group_Retreat_Rsp", 0x4000439},
    {"STAT_Grp_WinningBattle", 0x200043A},
    {"STAT_Grp_WinningBattle_Rsp", 0x200043B},
    {"STAT_Grp_KickingButt", 0x200043C},
    {"STAT_Grp_KickingButt_Rsp", 0x200043D},
    {"STAT_Grp_BattleVaz", 0x200043E},
    {"STAT_F_AssGrp_Victory", 0x280088B},
    {"STAT_Grp_LosingBattle", 0x200043F},
    {"STAT_Grp_LosingBattle_More", 0x2000440},
    {"STAT_Grp_LosingBattle_Rsp", 0x2000441},
    {"STAT_Grp_LosingBadly", 0x2000442},
    {"STAT_Grp_LosingBadly_More", 0x2000443},
    {"STAT_Grp_LosingBadly_Rsp", 0x2000444},
    {"COMM_CannotComply", 0x400045B},
    {"STAT_Strike_StuckInGrav", 0x200046D},
    {"COMM_Grav_Off", 0x4000473},
    {"STAT_Strike_AttackComplete", 0x200046E},
    {"COMM_Kamikaze_NoTargets", 0x4000478},
    {"COMM_HVette_BurstAttack", 0x4000474},
    {"COMM_MLVette_ForceDrop", 0x4000475},
    {"COMM_MissleDest_VolleyAttack", 0x4000476},
    {"STAT_Grp_RetreatSuccessful", 0x2000479},
    {"STAT_AssGrp_RetreatSuccessful", 0x280047A},
    {"STAT_Grp_EnemyRetreated", 0x200047B},
    {"STAT_AssGrp_EnemyRetreated", 0x280047C},
    {"STAT_SCVette_DroppingOff", 0x200047F},
    {"STAT_F_ShipStolen", 0x20008B9},
    {"STAT_Grp_InMineField", 0x2000484},
    {"STAT_AssGrp_InMineField", 0x2800485},
    {"STAT_F_CloakedShipsDetected", 0x20008B7},
    {"STAT_Grp_AttackRetaliate", 0x2000480},
    {"STAT_Grp_AttackRetaliate_Repeat", 0x2000481},
    {"STAT_AssGrp_AttackRetaliate", 0x2800482},
    {"STAT_AssGrp_AttackRetaliate_Repeat", 0x2800483},
    {"STAT_F_UnderAttackFromAlly", 0x20008BB},
    {"STAT_Grp_AttackFromAlly", 0x200047D},
    {"STAT_F_EnemyProbe_Detected", 0x2000890},
    {"STAT_F_GravWellDetected", 0x20008B6},
    {"STAT_Cap_Damaged", 0x2000409},
    {"STAT_Cap_Dies", 0x200040A},
    {"STAT_Cap_Dies_Report", 0x200040B},
    {"STAT_Hyper_Abandoned", 0x200045D},
    {"STAT_MoShip_LargeAttack", 0x2000417},
    {"STAT_MoShip_LargeAttack_Resp", 0x2000418},
    {"STAT_Cap_Launched", 0x2000462},
    {"STAT_Cap_Welcomed", 0x2000463},
    {"STAT_Cap_Damaged_Specific", 0x2000401},
    {"STAT_Cap_ShipDocked", 0x2000467},
    {"CHAT_Docking", 0x1000465},
    {"CHAT_Docking_More", 0x1000466},
    {"COMM_Cloak_CloakingOn", 0x400041B},
    {"STAT_Cloak_CloakingOn_Resp", 0x200041C},
    {"COMM_Cloak_InsufficientPower", 0x400041D},
    {"STAT_Cloak_CloakPowerLow", 0x200041E},
    {"COMM_Cloak_Decloak", 0x400041F},
    {"STAT_SCVette_TargetAcquired", 0x2000410},
    {"STAT_RepVette_StartedRepairs", 0x2000411},
    {"STAT_RepVette_FinishedRepairs", 0x2000412},
    {"STAT_Strike_LowOnFuel", 0x82000459},
    {"STAT_Strike_OutOfFuel", 0x8200045A},
    {"COMM_F_ScuttleReaffirm", 0x40008B2},
    {"COMM_F_HyperspaceDetected", 0x4000B18},
    {"STAT_F_ProxSensor_Detection", 0x2000891},
};

// The event of a name; -1 when none has it.
int32_t chatterEventFind(const char* name)
{
    // The match is exact, including upper and lower case, and the loop index is itself the event
    // number.
    for (int32_t i = 0; i < CHATTER_EVENTS; ++i) {
        if (std::strcmp(chatterRows[i].name, name) == 0) {
            return i;
        }
    }
    return -1;
}

// A per-event value line: the event name and a number.  The row is written
// at the first event's field (the table entry's variable) plus the event's
// place; a name of no event is reported and changes nothing.
bool chatterEventValue(char* value, double* number, int32_t* event)
{
    // The %63s below reads up to white space, so a comma left directly after the name would be
    // taken as part of it and the lookup would fail. The caller's text is changed in place.
    tweakCommasToSpaces(value);
    // 63 characters and the terminator; the width in the format has to stay one below this size.
    char name[64];
    if (std::sscanf(value, " %63s %lf", name, number) != 2) {
        return false;
    }
    *event = chatterEventFind(name);
    // Callers turn the event into a memory offset, so -1 must not reach them as a success;
    // returning false makes them skip the write.
    if (*event < 0) {
        debugPrintf("%s line %d: no chatter event \"%s\".\n", tweakCurrentFileName, tweakCurrentLineNumber, name);
        return false;
    }
    return true;
}

// A scaled script value truncated, held within the 32-bit range (NaN: 0).
int32_t chatterTruncated(double value)
{
    // Only NaN differs from itself. It has to be caught here because clamp would pass it through,
    // and converting NaN to an integer is undefined.
    if (!(value == value)) {
        return 0;
    }
    // The clamp comes before the cast because converting an out-of-range double is undefined too.
    // Both limits are exact in a double. The cast drops the fraction towards zero: 2.9 gives 2 and
    // -2.9 gives -2.
    return int32_t(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}

// The table entry points at a field of event 0; stepping by whole ChatterEvent sizes lands on the
// same field of another row. With event 3 and the address of chatterEvents[0].maxDistance, the
// result is the address of chatterEvents[3].maxDistance. T must be the field's real type, as the
// cast checks nothing, and event must be a valid row number.
template <typename T>
T* chatterEventField(void* firstField, int32_t event)
{
    return reinterpret_cast<T*>(static_cast<char*>(firstField) + size_t(event) * sizeof(ChatterEvent));
}

// Serves the fields of type double. The number is stored as given, without a range check, and a
// line that fails to parse leaves the field as it was.
void chatterReadEventReal(const char*, char* value, void* destination, size_t)
{
    double number;
    int32_t event;
    if (chatterEventValue(value, &number, &event)) {
        *chatterEventField<double>(destination, event) = number;
    }
}

// The script gives the weight as a fraction, and the field keeps it in units of 1/65536: 0.25 is
// stored as 16384 and 1.0 as 65536. From 32768.0 upwards the product no longer fits and is held at
// the largest 32-bit value.
void chatterReadEventWeight(const char*, char* value, void* destination, size_t)
{
    double number;
    int32_t event;
    if (chatterEventValue(value, &number, &event)) {
        *chatterEventField<int32_t>(destination, event) = chatterTruncated(number * 65536.0);
    }
}

// A global setting, so the line has just a number and the destination is the variable itself, with
// no row offset. A script value of 0.5 is stored as 128, the default; text that isn't a number
// changes nothing.
void chatterReadFrequency(const char*, char* value, void* destination, size_t)
{
    float number;
    if (std::sscanf(value, "%f", &number) == 1) {
        *static_cast<int32_t*>(destination) = chatterTruncated(double(number) * 256.0);
    }
}

} // namespace

// The per-event keys must point into row 0, because their readers add the event's offset to that
// address; any other row would shift every write. Each reader also has to suit its field's type:
// randomWeight is the one integer among them. The table is passed without a count, so the null row
// has to stay last.
const TweakEntry chatterTweakTable[] = {
    {"randomWeight", chatterReadEventWeight, &chatterEvents[0].randomWeight, sizeof(int32_t)},
    {"maxDistance", chatterReadEventReal, &chatterEvents[0].maxDistance, sizeof(double)},
    {"expDistance", chatterReadEventReal, &chatterEvents[0].expDistance, sizeof(double)},
    {"minWavelength", chatterReadEventReal, &chatterEvents[0].minWavelength, sizeof(double)},
    {"expWavelength", chatterReadEventReal, &chatterEvents[0].expWavelength, sizeof(double)},
    {"minRepeatProximity", chatterReadEventReal, &chatterEvents[0].minRepeatProximity, sizeof(double)},
    {"expRepeatProximity", chatterReadEventReal, &chatterEvents[0].expRepeatProximity, sizeof(double)},
    TWEAK_ROW(batGlobalFrequencyModifier, chatterReadFrequency),
    TWEAK_ROW(batMouthpieceTries, tweakReadInt),
    TWEAK_ROW(batStandingFriendlyPower, tweakReadReal),
    TWEAK_ROW(batStandingFriendlyValue, tweakReadReal),
    TWEAK_ROW(batStandingEnemyPower, tweakReadReal),
    TWEAK_ROW(batStandingEnemyValue, tweakReadReal),
    TWEAK_ROW(batBSNKickingButt, tweakReadReal),
    TWEAK_ROW(batBSNWinning, tweakReadReal),
    TWEAK_ROW(batBSNNeutral, tweakReadReal),
    TWEAK_ROW(batBSNLosing, tweakReadReal),
    TWEAK_ROW(batBogeyAspect, tweakReadReal),
    TWEAK_ROW(batRetreatModifier, tweakReadReal),
    TWEAK_ROW(batGlobalFrequencyMin, tweakReadReal),
    TWEAK_ROW(batGlobalFrequencyMax, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

// Besides the tuning values, this clears the time and place each event was last said, so earlier
// lines no longer count as repeats.
void chatterEventsReset()
{
    for (int32_t i = 0; i < CHATTER_EVENTS; ++i) {
        // The values follow the member order of ChatterEvent, so a field added or moved there must
        // be matched here. A weight of 936 is about 0.0143 when written as a script fraction (936
        // / 65536). The zero minimum repeat proximity turns thinning by place off until the script
        // sets one.
        chatterEvents[i] = {chatterRows[i].name, chatterRows[i].speechEvent, 936, 1000.0, 1.0, 0.0, 1.0, 0.0, 1.0,
                            0.0f, {0.0f, 0.0f, 0.0f}};
    }
}

void chatterDefaultsSet()
{
    chatterEventsReset();
    batGlobalFrequencyModifier = 128;
    batMouthpieceTries = 4;
    batStandingFriendlyPower = batStandingFriendlyValue = 0.5f;
    batStandingEnemyPower = batStandingEnemyValue = 0.5f;
    batBSNKickingButt = 4.0f;
    batBSNWinning = 1.5f;
    batBSNNeutral = 0.75f;
    batBSNLosing = 0.25f;
    batBogeyAspect = 0.5f;
    batRetreatModifier = 1.5f;
    batGlobalFrequencyMin = -10.0f;
    batGlobalFrequencyMax = 1.5f;
}

// The reset has to come before the load, as afterwards it would wipe out what the script set. It
// also means a second load starts the events afresh: a value from an earlier load doesn't survive
// if the script no longer names it.
void chatterScriptLoad()
{
    CALL_TRACE();
    chatterEventsReset();
    tweakFileLoad(nullptr, "BattleChatter.script", chatterTweakTable);
}

void chatterClose()
{
    CALL_TRACE();
}

namespace {

// The events stand at their defaults from the start.
const bool chatterEventsReady = (chatterEventsReset(), true);

} // namespace
