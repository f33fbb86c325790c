// Battle chatter: the chance, time and place tests, the speakers, the chase
// test, the loss tallies, the battle evaluations and the lost-ship and launch
// lines.
#include "audio/chatter.h"

#include <cmath>

#include "audio/speech.h"
#include "core/calllog.h"
#include "core/rng.h"
#include "ingame/ping.h"
#include "orders/cmd.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camera.h"
#include "universe/bob.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univtick.h"
#include "net/alliance.h"

namespace {

constexpr int RNG_CHATTER = 8;
// Draws run from 0 to 32767, so a chance p passes when the draw is below p * 32768: 0.5 gives
// 16384, 1 always passes and 0 never does.
constexpr double CHATTER_ROLL_RANGE = 32768.0;
// The exponent applied to the seconds since the tally's last update: a loss counts a quarter after
// 2 seconds and a ninth after 3.
constexpr float CHATTER_LOSS_DECAY = 2.0f;
// Bits of a ship's chatter flags (Ship::hitBits).
constexpr uint8_t CHATTER_FRIENDLY_FIRE = 0x1;
constexpr uint8_t CHATTER_WINGMAN_DIED = 0x2;
constexpr uint8_t CHATTER_ALLY_ATTACK = 0x4;
constexpr uint8_t CHATTER_CAPITAL_DAMAGED = 0x8;
// Per class: bit 0 announces launches, bit 1 reports capital damage.
constexpr uint8_t chatterClassBits[CLASS_NonCombat + 1] = {0, 3, 3, 3, 3, 0, 0, 2, 0};

uint32_t chatterDraw()
{
    return rngNext(RNG_CHATTER) & 0x7FFF;
}

bool chatterRoll(double below)
{
    return double(chatterDraw()) < below;
}

// q^e, or q itself for the exponent 1.
double chatterShaped(double q, double e)
{
    // With q between 0 and 1, an exponent above 1 lowers the chance and one below 1 raises it: 0.5
    // becomes 0.25 for the exponent 2.
    return e == 1.0 ? q : std::pow(q, e);
}

bool chatterWeightRoll(const ChatterEvent& event)
{
    // The modifier is a fixed-point factor with 256 standing for 1. A randomWeight of 16384 gives
    // the threshold 16384, half of all draws, at 256, and a quarter of them at 128.
    const uint32_t threshold = (uint32_t(batGlobalFrequencyModifier) * uint32_t(event.randomWeight)) >> 8;
    return chatterDraw() < threshold;
}

const ChatterEvent* chatterEventAt(int32_t event)
{
    return event >= 0 && event < CHATTER_EVENTS ? &chatterEvents[event] : nullptr;
}

Vector3 chatterEye()
{
    // Before a current camera is set, the universe's own camera stands in.
    return (camCurrent != nullptr ? camCurrent : &univCamera)->eyeposition;
}

// Seconds since the event was last said; a time ahead of the clock was
// said in an earlier game, and counts as long ago.
double chatterSince(const ChatterEvent& event)
{
    const double t = double(universe.time) - double(event.lastTime);
    // Infinity is above any finite minWavelength, so the time test passes at once. A line said at
    // 900 seconds, asked for again at 20 seconds of a new game, gives -880 and ends up here.
    return t < 0.0 ? HUGE_VAL : t;
}

// The time test: a repeat within minWavelength passes by a roll that grows
// with the time since.
bool chatterTimePasses(const ChatterEvent& event, double t)
{
    if (t > event.minWavelength) {
        return true;
    }
    // With a minWavelength of 20 and an exponent of 1, a repeat after 10 seconds passes half the
    // time, with an exponent of 2 a quarter of the time. The guard avoids 0 / 0 when both times
    // are 0.
    const double q = event.minWavelength > 0.0 ? t / event.minWavelength : 0.0;
    return chatterRoll(chatterShaped(q, event.expWavelength) * CHATTER_ROLL_RANGE);
}

// The place test: a repeat within minRepeatProximity of the last place passes
// by a roll that grows with the distance.
bool chatterPlacePasses(const ChatterEvent& event, double r)
{
    // A minRepeatProximity of 0 returns here, so it does not reach the division below.
    if (r >= event.minRepeatProximity) {
        return true;
    }
    return chatterRoll(chatterShaped(r / event.minRepeatProximity, event.expRepeatProximity) * CHATTER_ROLL_RANGE);
}

double chatterDistance(const Vector3& a, const Vector3& b)
{
    return std::sqrt(double(vecDistanceSquared(a, b)));
}

// The group index a ship speaks for: the low four bits of its hot-key field
// less one, in four bits.
int32_t chatterGroupOf(const Ship* ship)
{
    // The unsigned subtraction wraps and the mask brings it back into range: a field of 1 gives 0,
    // 3 gives 2, and 0 gives 15. Callers test the result against 0.
    return int32_t((ship->hotkeyBits & 0xFu) - 1u) & 0xF;
}

int32_t chatterClassOf(const Ship* ship)
{
    return univShipStaticsOf(ship)->shipclass;
}

uint8_t chatterClassFlags(const Ship* ship)
{
    const int32_t shipClass = chatterClassOf(ship);
    // A class outside the table has no bits, so its ships neither announce launches nor report
    // damage.
    return shipClass >= 0 && shipClass <= CLASS_NonCombat ? chatterClassBits[shipClass] : 0;
}

bool chatterIsLocal(const Ship* ship)
{
    return ship != nullptr && ship->owner == universe.curPlayer;
}

// Draws up to batMouthpieceTries ships of the list and returns the first one
// the test takes.
template <typename Entry, typename Takes>
Ship* chatterPick(int32_t count, Entry entry, Takes takes)
{
    // Guards the remainder below against a count of 0.
    if (count <= 0) {
        return nullptr;
    }
    // Ships are drawn with replacement, so the same one may come up twice, and null does not mean
    // that no ship fits. With 3 tries and one fitting ship in 10, it is found about 27 times in
    // 100.
    for (int32_t i = 0; i < batMouthpieceTries; ++i) {
        Ship* ship = entry(int32_t(chatterDraw() % uint32_t(count)));
        if (takes(ship)) {
            return ship;
        }
    }
    return nullptr;
}

float chatterFirepower(const Ship* ship)
{
    return gunShipTypeFirepower(univShipStaticsOf(ship), ship->tactics);
}

float chatterValue(const Ship* ship)
{
    return float(univShipStaticsOf(ship)->buildCost);
}

// The tally's power and value as they stand now.
void chatterLossesNow(const ChatterLossTally& tally, float* power, float* value)
{
    *power = tally.power;
    *value = tally.value;
    // In the very instant of the last update nothing is divided, as the decay would be 0.
    const float e = universe.time - tally.time;
    if (e != 0.0f) {
        const float decay = std::pow(e, CHATTER_LOSS_DECAY);
        *power /= decay;
        *value /= decay;
    }
}

bool chatterSaid(int32_t handle)
{
    // -1 is what chatterSay returns for a refused line; other handles count as said.
    return handle != -1;
}

// The battle's own view of the ships the lines pick from.
struct ChatterCrowd {
    // Borrowed from the battle: a crowd must not outlive the call that made it.
    Ship* const* ships;
    int32_t count;
    Ship* pickOwn() const { return chatterPickOwnShip(ships, count); }
    Ship* pickFrom(const Ship* ship) const { return chatterPickShipFrom(ship, ships, count); }
};

// Says line x by the speaker and, when it is said, lets another ship answer
// with line y in the same group; true when x was said.
bool chatterPair(const ChatterCrowd& crowd, int32_t x, int32_t y, Ship* speaker)
{
    // chatterSay makes only the weight and distance rolls. The time and place tests of x are the
    // caller's part, and y is said without any.
    const int32_t handle = chatterSay(-1, x, speaker, -1);
    if (!chatterSaid(handle)) {
        return false;
    }
    // The draw may find nobody, and then x stays unanswered but still counts as said.
    if (Ship* answer = crowd.pickFrom(speaker)) {
        chatterSay(handle, y, answer, -1);
    }
    return true;
}

// The mothership's cry of a large attack, answered by r.
bool chatterMothershipPair(const ChatterCrowd& crowd, Ship* r)
{
    Ship* mothership = nullptr;
    for (int32_t i = 0; i < crowd.count && mothership == nullptr; ++i) {
        Ship* ship = crowd.ships[i];
        // The first mothership of the local player in the list speaks; those of other players are
        // passed over.
        if (ship->shipType == Mothership && chatterIsLocal(ship)) {
            mothership = ship;
        }
    }
    if (mothership == nullptr || chatterCanSay(STAT_MoShip_LargeAttack, mothership) == 0) {
        return false;
    }
    const int32_t handle = chatterSay(-1, STAT_MoShip_LargeAttack, mothership, -1);
    // The false tells chatterStandingLines to go on to its next line.
    if (!chatterSaid(handle)) {
        return false;
    }
    if (chatterCanSay(STAT_MoShip_LargeAttack_Resp, r) != 0) {
        chatterSay(handle, STAT_MoShip_LargeAttack_Resp, r, -1);
    }
    return true;
}

// Line first, or when refused line second, answered by another ship with line
// answer; true when one of the two was said.
bool chatterEitherAnswered(const ChatterCrowd& crowd, int32_t first, int32_t second, int32_t answer, Ship* r)
{
    int32_t handle = chatterSay(-1, first, r, -1);
    if (!chatterSaid(handle)) {
        // The second line gets its own weight and distance rolls, but no time test: the callers
        // ask chatterCanSay about the first line only.
        handle = chatterSay(-1, second, r, -1);
    }
    if (!chatterSaid(handle)) {
        return false;
    }
    if (Ship* other = crowd.pickFrom(r)) {
        chatterSay(handle, answer, other, -1);
    }
    return true;
}

// The lines a ship of the local player says of itself in a battle.
void chatterOwnShipLines(Ping* ping, PingBattle* battle, const ChatterCrowd& crowd, Ship* ship)
{
    const bool wingmanLead = ship->tactics == 0 && ship->wingman != nullptr;
    if (wingmanLead && chatterCanSay(CHAT_Fighter_Wingman, ship) != 0) {
        chatterSay(-1, CHAT_Fighter_Wingman, ship, -1);
    }
    if ((ship->hitBits & CHATTER_WINGMAN_DIED) != 0) {
        if (chatterCanSay(STAT_Fighter_WingmanDies, ship) != 0) {
            chatterSay(-1, STAT_Fighter_WingmanDies, ship, -1);
        }
        // Cleared whether or not the line was said, so one death gives the ship one chance to
        // speak of it.
        ship->hitBits &= uint8_t(~CHATTER_WINGMAN_DIED);
    }
    if ((ship->hitBits & CHATTER_CAPITAL_DAMAGED) != 0 && (chatterClassFlags(ship) & 2) != 0) {
        // The general line goes first, with the ship's class as its variation; only when it is not
        // said does the specific one follow, with the ship type. The bit is cleared either way,
        // but stays set on ships whose class lacks the damage bit.
        const bool said = chatterCanSay(STAT_Cap_Damaged, ship) != 0 &&
                          chatterSaid(chatterSay(-1, STAT_Cap_Damaged, ship, chatterClassOf(ship)));
        if (!said && chatterCanSay(STAT_Cap_Damaged_Specific, ship) != 0) {
            chatterSay(-1, STAT_Cap_Damaged_Specific, ship, ship->shipType);
        }
        ship->hitBits &= uint8_t(~CHATTER_CAPITAL_DAMAGED);
    }
    const GroupOrder* order = ship->order;
    // A move order counts as a retreat when it leads farther from the battle's centre than
    // batRetreatModifier times its radius: beyond 10000 for a modifier of 2 and a radius of 5000.
    // Asking chatterCanSay twice makes two separate rolls, so a repeat chance of 0.5 becomes 0.25,
    // while a line not said for longer than minWavelength passes both.
    if (order != nullptr && order->type == ORDER_MOVE &&
        chatterDistance(order->destination, ping->position) > double(batRetreatModifier) * double(battle->radius) &&
        chatterCanSay(COMM_Group_Retreat, ship) != 0 && chatterCanSay(COMM_Group_Retreat, ship) != 0) {
        const int32_t handle = chatterSay(-1, COMM_Group_Retreat, ship, -1);
        if (chatterSaid(handle)) {
            if (Ship* other = crowd.pickFrom(ship)) {
                chatterSay(handle, COMM_Group_Retreat_Rsp, other, -1);
            }
        }
    }
}

// The weight of a standing line from one side's losses: at least half the
// chance, more the more of the side's power and value was lost.
void chatterLossWeight(const ChatterLossTally& tally, float power, float value, float valueWeight, int32_t lineA,
                       int32_t lineB)
{
    // Without losses on this side the two lines keep the weights they had.
    if (tally.value == 0.0f) {
        return;
    }
    float lostPower, lostValue;
    chatterLossesNow(tally, &lostPower, &lostValue);
    // The floor: at a frequency modifier of 256 this weight passes every draw. Greater weights
    // matter only when the modifier is lower.
    int32_t weight = 32768;
    if (value != 0.0f) {
        // The value weight scales the power term as well.
        double share = 0.0;
        if (power != 0.0f) {
            share += double(valueWeight) * double(lostPower) / double(power);
        }
        // With valueWeight 1, lost power 100 of 100 and lost value 50 of 100, the share is 1.5 and
        // the weight 49152. At a modifier of 128 that is a threshold of 24576, three draws in
        // four, where the floor would give half.
        share += double(valueWeight) * double(lostValue) / double(value);
        const double scaled = 32768.0 * share;
        if (scaled > 32768.0) {
            // A share this large would not fit the integer, and converting it would be undefined.
            weight = scaled >= 2147483647.0 ? INT32_MAX : int32_t(scaled);
        }
    }
    // Written into the shared event table, which is why chatterBattleAnalyze keeps the old weights
    // and puts them back.
    chatterEvents[lineA].randomWeight = weight;
    chatterEvents[lineB].randomWeight = weight;
}

// The line on how the battle stands for the local player, by r.
void chatterStandingLines(const ChatterCrowd& crowd, double standing, Ship* r)
{
    // Two separate rolls, so a line within its minWavelength gets through with the square of its
    // chance.
    const auto twice = [r](int32_t line) { return chatterCanSay(line, r) != 0 && chatterCanSay(line, r) != 0; };
    const auto once = [r](int32_t line) { return chatterCanSay(line, r) != 0; };
    // The bands are tested from the best standing down, so the thresholds must fall in this order
    // for each band to be reached. A standing of exactly a threshold belongs to the band below it.
    if (standing > double(batBSNKickingButt)) {
        // The second line gets its turn when the first fails either its tests or its rolls; at
        // most one of the two pairs is said.
        if (!(twice(STAT_Grp_StartBattleAdvantaged) &&
              chatterPair(crowd, STAT_Grp_StartBattleAdvantaged, STAT_Grp_StartBattleAdvantaged_Rsp, r)) &&
            twice(STAT_Grp_KickingButt)) {
            chatterPair(crowd, STAT_Grp_KickingButt, STAT_Grp_KickingButt_Rsp, r);
        }
    } else if (standing > double(batBSNWinning)) {
        if (once(STAT_Grp_StartBattleAdvantaged) &&
            chatterPair(crowd, STAT_Grp_StartBattleAdvantaged, STAT_Grp_StartBattleAdvantaged_Rsp, r)) {
            return;
        }
        if (once(STAT_Grp_WinningBattle) && chatterPair(crowd, STAT_Grp_WinningBattle, STAT_Grp_WinningBattle_Rsp, r)) {
            return;
        }
        // The further line is tried only when the first passed its time test but was then refused
        // by chatterSay.
        if (once(CHAT_Grp_PositiveBattle) && !chatterSaid(chatterSay(-1, CHAT_Grp_PositiveBattle, r, -1))) {
            chatterSay(-1, CHAT_Grp_PositiveBattle_More, r, -1);
        }
    } else if (standing > double(batBSNNeutral)) {
        if (once(STAT_Grp_StartBattleFair) &&
            chatterPair(crowd, STAT_Grp_StartBattleFair, STAT_Grp_StartBattleFair_Rsp, r)) {
            return;
        }
        if (once(CHAT_Grp_NeutralBattle) && !chatterSaid(chatterSay(-1, CHAT_Grp_NeutralBattle, r, -1))) {
            chatterSay(-1, CHAT_Grp_NeutralBattle_More, r, -1);
        }
    } else if (standing > double(batBSNLosing)) {
        // In both losing bands the mothership's cry comes before the group's own lines, and
        // nothing else is said once it is out.
        if (chatterMothershipPair(crowd, r)) {
            return;
        }
        if (once(STAT_Grp_StartBattleDisadvant) &&
            chatterPair(crowd, STAT_Grp_StartBattleDisadvant, STAT_Grp_StartBattleDisadvant_Rsp, r)) {
            return;
        }
        if (once(STAT_Grp_LosingBattle) &&
            chatterEitherAnswered(crowd, STAT_Grp_LosingBattle, STAT_Grp_LosingBattle_More,
                                  STAT_Grp_LosingBattle_Rsp, r)) {
            return;
        }
        // This remark comes from a fresh draw, not from r directly. Each of the three lines is
        // tried only after the one before was refused, and chatterCanSay is asked for the first
        // alone.
        Ship* other = crowd.pickFrom(r);
        if (other != nullptr && chatterCanSay(CHAT_Grp_NegativeBattle, other) != 0 &&
            !chatterSaid(chatterSay(-1, CHAT_Grp_NegativeBattle, other, -1)) &&
            !chatterSaid(chatterSay(-1, CHAT_Grp_NegativeBattle_More, other, -1))) {
            chatterSay(-1, CHAT_Grp_NegativeBattle_More2, other, -1);
        }
    } else if (standing > 0.0) {
        // The lowest band, above 0. The -1 that stands for a battle without enemy strength does
        // not get in here.
        if (chatterMothershipPair(crowd, r)) {
            return;
        }
        if (once(STAT_Grp_StartBattleDisadvant) &&
            chatterPair(crowd, STAT_Grp_StartBattleDisadvant, STAT_Grp_StartBattleDisadvant_Rsp, r)) {
            return;
        }
        if (once(STAT_Grp_LosingBadly)) {
            chatterEitherAnswered(crowd, STAT_Grp_LosingBadly, STAT_Grp_LosingBadly_More, STAT_Grp_LosingBadly_Rsp, r);
        }
    }
}

} // namespace

// Tells whether a line may be repeated now, without recording anything. Within minWavelength the
// answer comes from random rolls, so two calls in a row can differ.
int32_t chatterCanSay(int32_t index, Ship* ship)
{
    const ChatterEvent* event = chatterEventAt(index);
    if (event == nullptr) {
        return 0;
    }
    const double t = chatterSince(*event);
    // A line not heard for long enough passes at once, wherever it was last said; the place test
    // below applies only to repeats that got through the time roll.
    if (t > event->minWavelength) {
        return 1;
    }
    if (!chatterTimePasses(*event, t)) {
        return 0;
    }
    if (event->minRepeatProximity > 0.0) {
        // Without a ship the distance is measured from the camera.
        const Vector3 p = ship != nullptr ? ship->position : chatterEye();
        return chatterPlacePasses(*event, chatterDistance(p, event->lastPosition)) ? 1 : 0;
    }
    return 1;
}

int32_t chatterSay(int32_t group, int32_t index, Ship* ship, int32_t variation)
{
    CALL_TRACE();
    ChatterEvent* event = index >= 0 && index < CHATTER_EVENTS ? &chatterEvents[index] : nullptr;
    // The weight roll stands last, so a missing event or ship uses up no random draw.
    if (event == nullptr || ship == nullptr || !chatterWeightRoll(*event)) {
        return -1;
    }
    const double d = chatterDistance(chatterEye(), ship->position);
    // The chance falls with the distance from the camera: with a maxDistance of 8000, a ship 2000
    // away is heard with 0.75 for an exponent of 1 and 0.5625 for 2. Testing d first also keeps a
    // maxDistance of 0 away from the division.
    if (d >= event->maxDistance ||
        !chatterRoll(chatterShaped(1.0 - d / event->maxDistance, event->expDistance) * CHATTER_ROLL_RANGE)) {
        return -1;
    }
    // Recorded before the request is made, so the repeat tests count this line whatever the speech
    // layer returns.
    event->lastTime = universe.time;
    event->lastPosition = ship->position;
    (void)group; // lines are not yet kept in groups by the speech layer
    return speechEventRequest(ship, event->speechEvent, variation, -1, int32_t(universe.curPlayerIndex), 0, -1.0f,
                              -1);
}

// Says a line that has no speaking ship. It makes the time, place and weight tests itself, so
// callers need not ask chatterCanSay, and there is no test of the distance to the camera.
int32_t chatterSayStatus(int32_t group, int32_t index, int32_t variation, const Vector3* position)
{
    CALL_TRACE();
    ChatterEvent* event = index >= 0 && index < CHATTER_EVENTS ? &chatterEvents[index] : nullptr;
    if (event == nullptr) {
        return -1;
    }
    const double t = chatterSince(*event);
    if (t <= event->minWavelength && !chatterTimePasses(*event, t)) {
        return -1;
    }
    // Unlike in chatterCanSay, the place test also applies when the line was last said long ago. A
    // null position skips it.
    if (event->minRepeatProximity > 0.0 && position != nullptr) {
        const double r = chatterDistance(*position, event->lastPosition);
        if (r < event->minRepeatProximity && !chatterPlacePasses(*event, r)) {
            return -1;
        }
    }
    if (!chatterWeightRoll(*event)) {
        return -1;
    }
    // Without a position the place of the last saying is kept for later tests.
    if (position != nullptr) {
        event->lastPosition = *position;
    }
    event->lastTime = universe.time;
    (void)group;
    return speechEventRequest(nullptr, event->speechEvent, variation, -1, int32_t(universe.curPlayerIndex), 0, -1.0f,
                              -1);
}

Ship* chatterPickOwnShip(Ship* const* ships, int32_t count)
{
    return chatterPick(count, [ships](int32_t i) { return ships[i]; }, chatterIsLocal);
}

Ship* chatterPickShipFrom(const Ship* ship, Ship* const* ships, int32_t count)
{
    // Takes the given ship itself, whoever owns it, or any ship of the local player, so a speaker
    // can be drawn to answer its own line.
    return chatterPick(count, [ships](int32_t i) { return ships[i]; },
                       [ship](const Ship* other) { return other == ship || chatterIsLocal(other); });
}

int32_t chatterIsChased(const Ship* ship, const UnivObject* pursuer)
{
    // Turns a world-space offset into components along the object's own axes by multiplying with
    // the transposed rotation matrix.
    const auto inAxes = [](const Matrix3& m, const Vector3& v) {
        return Vector3{m.m11 * v.x + m.m21 * v.y + m.m31 * v.z, m.m12 * v.x + m.m22 * v.y + m.m32 * v.z,
                       m.m13 * v.x + m.m23 * v.y + m.m33 * v.z};
    };
    const Vector3 v = inAxes(ship->rotation, vecSub(pursuer->position, ship->position));
    // The pursuer must lie on the negative z side of the ship, within a diamond-shaped cone. With
    // a batBogeyAspect of 0.5, an offset of (100, 50, -400) passes, as 150 < 200, and (150, 100,
    // -400) fails, as 250 is not.
    if (!(v.z < 0.0f && std::fabs(v.x) + std::fabs(v.y) < -v.z * batBogeyAspect)) {
        return 0;
    }
    // The same cone seen from the pursuer: the ship must lie on its positive z side. Both tests
    // are needed, since a pursuer behind the ship may be pointing elsewhere.
    const Vector3 w = inAxes(pursuer->rotation, vecSub(ship->position, pursuer->position));
    return w.z > 0.0f && std::fabs(w.x) + std::fabs(w.y) < w.z * batBogeyAspect ? 1 : 0;
}

void chatterShipHitTally(Ship* ship, PingBattle* battle)
{
    ChatterLossTally& tally = chatterIsLocal(ship) ? battle->friendlyLosses : battle->enemyLosses;
    if (tally.value != 0.0f) {
        // The tally has one time for all its losses, so the old sum is brought up to now before
        // the new ship is added. A value of 900 from 3 seconds ago plus a ship worth 200 gives 900
        // / 9 + 200 = 300.
        chatterLossesNow(tally, &tally.power, &tally.value);
    }
    tally.value += chatterValue(ship);
    tally.power += chatterFirepower(ship);
    tally.time = universe.time;
}

void chatterPingStep() {}

void chatterPingShipsReport(Ping*, PingBattle* battle)
{
    // Set once a ship had friendly fire or an ally's attack to report, said or not; the closing
    // line of the battle is then left out.
    bool handled = false;
    for (int32_t i = 0; i < battle->shipCount; ++i) {
        Ship* ship = battle->ships[i];
        if (!chatterIsLocal(ship) || ship->shipType == Mothership) {
            continue;
        }
        const int32_t g = chatterGroupOf(ship);
        if ((ship->hitBits & CHATTER_FRIENDLY_FIRE) != 0) {
            // The group number goes along as the variation of the status line; for 0 the ship
            // speaks for itself.
            if (g != 0) {
                chatterSayStatus(-1, STAT_AssGrp_FriendlyFire, g, nullptr);
            } else if (chatterCanSay(CHAT_Grp_FriendlyFire, ship) != 0) {
                chatterSay(-1, CHAT_Grp_FriendlyFire, ship, -1);
            }
            // Cleared even when nothing was said, so the same hit is not brought up at the next
            // report.
            ship->hitBits &= uint8_t(~CHATTER_FRIENDLY_FIRE);
            handled = true;
        }
        if ((ship->hitBits & CHATTER_ALLY_ATTACK) != 0) {
            if (g == 0) {
                chatterSayStatus(-1, STAT_F_UnderAttackFromAlly, -1, &ship->position);
            } else if (chatterCanSay(STAT_Grp_AttackFromAlly, ship) != 0) {
                chatterSay(-1, STAT_Grp_AttackFromAlly, ship, g);
            }
            ship->hitBits &= uint8_t(~CHATTER_ALLY_ATTACK);
            handled = true;
        }
    }
    // Without enemy losses there is no success to speak of.
    if (handled || battle->enemyLosses.value == 0.0f) {
        return;
    }
    Ship* s = chatterPickOwnShip(battle->ships, battle->shipCount);
    // s may be null here, as the draws can miss; chatterCanSay allows for that.
    if (chatterCanSay(STAT_Grp_BattleVaz, s) == 0 || s == nullptr) {
        return;
    }
    // Asked a second time on purpose of the roll: a repeat within minWavelength has to pass twice.
    const bool said = chatterCanSay(STAT_Grp_BattleVaz, s) != 0 && chatterSaid(chatterSay(-1, STAT_Grp_BattleVaz, s, -1));
    if (!said && chatterGroupOf(s) != 0) {
        chatterSayStatus(-1, STAT_F_AssGrp_Victory, chatterGroupOf(s), &s->position);
    }
}

void chatterBattleAnalyze(Ping* ping, PingBattle* battle)
{
    const ChatterCrowd crowd = {battle->ships, battle->shipCount};
    float power = 0.0f, value = 0.0f, enemyPower = 0.0f, enemyValue = 0.0f;
    for (int32_t i = 0; i < battle->shipCount; ++i) {
        Ship* ship = battle->ships[i];
        // Dead ships and motherships of either side add nothing to the standing and say no lines
        // of their own.
        if ((ship->flags & SOF_Dead) != 0 || ship->shipType == Mothership) {
            continue;
        }
        if (!chatterIsLocal(ship)) {
            // Allied ships strengthen the friendly side but do not speak. Without a current
            // player, ships that are not local all count as enemies.
            const bool friendly = universe.curPlayer != nullptr && allianceShipIsFriendly(ship, universe.curPlayer);
            (friendly ? power : enemyPower) += chatterFirepower(ship);
            (friendly ? value : enemyValue) += chatterValue(ship);
            continue;
        }
        power += chatterFirepower(ship);
        value += chatterValue(ship);
        chatterOwnShipLines(ping, battle, crowd, ship);
    }

    // chatterLossWeight overwrites the weights of these four lines for this battle. They are kept
    // here and put back at the end, so a return added in between would leave them changed for
    // later battles.
    const int32_t weightLines[] = {STAT_Grp_WinningBattle, STAT_Grp_KickingButt, STAT_Grp_LosingBattle,
                                   STAT_Grp_LosingBadly};
    int32_t weightsKept[std::size(weightLines)];
    for (size_t i = 0; i < std::size(weightLines); ++i) {
        weightsKept[i] = chatterEvents[weightLines[i]].randomWeight;
    }
    // Own losses make the losing lines likelier, enemy losses the winning ones.
    chatterLossWeight(battle->friendlyLosses, power, value, batStandingFriendlyValue, STAT_Grp_LosingBattle,
                      STAT_Grp_LosingBadly);
    chatterLossWeight(battle->enemyLosses, enemyPower, enemyValue, batStandingEnemyValue, STAT_Grp_WinningBattle,
                      STAT_Grp_KickingButt);

    const double against = double(enemyPower) * double(batStandingEnemyPower) +
                           double(enemyValue) * double(batStandingEnemyValue);
    // Friendly strength over enemy strength, each a weighted sum of power and value. With all
    // weights 1, power 300 and value 600 against 150 and 300 give 900 / 450 = 2. Without enemy
    // strength the -1 avoids the division and, with thresholds of 0 or more, matches no band.
    const double standing =
        against > 0.0 ? (double(value) * double(batStandingFriendlyValue) +
                         double(power) * double(batStandingFriendlyPower)) / against
                      : -1.0;
    if (Ship* r = crowd.pickOwn()) {
        chatterStandingLines(crowd, standing, r);
    }

    for (size_t i = 0; i < std::size(weightLines); ++i) {
        chatterEvents[weightLines[i]].randomWeight = weightsKept[i];
    }
}

void chatterShipLost(Ship* ship)
{
    CALL_TRACE();
    switch (chatterClassOf(ship)) {
    case CLASS_HeavyCruiser:
    case CLASS_Carrier:
    case CLASS_Destroyer:
    case CLASS_Frigate:
    case CLASS_Resource: {
        if (chatterCanSay(STAT_Cap_Dies, ship) == 0) {
            return;
        }
        const int32_t handle = chatterSay(-1, STAT_Cap_Dies, ship, -1);
        if (!chatterSaid(handle)) {
            return;
        }
        // The answer comes from the current selection, not from ships near the loss.
        Ship* other = chatterPickShipFrom(ship, selCurrent->ship, selCurrent->numShips);
        if (other != nullptr && chatterCanSay(STAT_Cap_Dies_Report, other) != 0) {
            // The variation is the class of the lost ship, not that of the one reporting it.
            chatterSay(handle, STAT_Cap_Dies_Report, other, chatterClassOf(ship));
        }
        return;
    }
    case CLASS_Corvette:
    case CLASS_Fighter: {
        const bool said = chatterCanSay(STAT_Fighter_WingmanLethal, ship) != 0 &&
                          chatterSaid(chatterSay(-1, STAT_Fighter_WingmanLethal, ship, -1));
        // The second line is a fallback, tried when the first was held back by its tests or its
        // rolls.
        if (!said && chatterCanSay(STAT_Hyper_Abandoned, ship) != 0) {
            chatterSay(-1, STAT_Hyper_Abandoned, ship, -1);
        }
        return;
    }
    default:
        return;
    }
}

void chatterDockExchange(Ship* ship)
{
    CALL_TRACE();
    if ((chatterClassFlags(ship) & 1) == 0 || chatterCanSay(STAT_Cap_Launched, ship) == 0) {
        return;
    }
    const int32_t handle = chatterSay(-1, STAT_Cap_Launched, ship, ship->shipType);
    // A welcome needs a launch line that was really said and a ship that belongs to a blob.
    BlobList* ships = chatterSaid(handle) && ship->blob != nullptr ? ship->blob->lists[BOB_ALL_SHIPS] : nullptr;
    if (ships == nullptr) {
        return;
    }
    UnivObject** entries = bobListEntries(ships);
    // The cast relies on this list holding nothing but ships.
    Ship* other = chatterPick(ships->count, [entries](int32_t i) { return static_cast<Ship*>(entries[i]); },
                              [ship](const Ship* candidate) { return candidate == ship || chatterIsLocal(candidate); });
    if (other != nullptr) {
        chatterSay(handle, STAT_Cap_Welcomed, other, other->shipType);
    }
}

void chatterRateFromSlider(int32_t slider)
{
    // The slider, 0 to 100, moves the exponent evenly between the two limits, so equal steps
    // multiply the frequency by equal factors. With limits of -2 and 2, the positions 0, 50 and
    // 100 give 64, 256 and 1024, that is a quarter, one and four times the usual weight in
    // chatterWeightRoll.
    const double exponent = double(batGlobalFrequencyMin) +
                            double(slider) / 100.0 * (double(batGlobalFrequencyMax) - double(batGlobalFrequencyMin));
    const double frequency = 256.0 * std::exp2(exponent);
    // The script's exponents may take it beyond what the word holds (or to NaN).
    batGlobalFrequencyModifier = !(frequency >= 0.0)          ? 0
                                 : frequency >= 2147483647.0 ? INT32_MAX
                                                             : int32_t(frequency);
}
