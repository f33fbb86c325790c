// Attack steps: the fighting half of the command layer.  When an attack or
// passive attack is given, the targets are handed out over the attackers,
// fighters are paired into leader and wingman, and ships that engage several
// targets aim each gun.  Every universe tick the order executor calls one
// step: cmdAttackStep for ships that fight one by one (fighters react to
// threats with evasive manoeuvres, split in pairs or close in on a target
// from two sides), cmdAttackStepGroup for formations that fight as
// formations, cmdPassiveAttackStep for ships that only fire at targets that
// come near.  The ship types fly and fire through their attack, attack in
// place and kamikaze operations.
//
// Random numbers come from stream 10, only where the steps name them and in
// list order; a draw named in a condition is made only when the conditions
// before it hold.  Main thread only.
#pragma once
#include <cstdint>

struct Ship;
struct GroupOrder;
struct SelectionList;
struct UnivObject;

// Manoeuvre kinds of a fighter's reaction (Ship::manoeuvreKind).
enum : uint16_t {
    ATTACK_MANOEUVRE_NONE,
    ATTACK_MANOEUVRE_EVASIVE, // front or behind
    ATTACK_MANOEUVRE_EVASIVE_PURE,
    ATTACK_MANOEUVRE_SPLIT,
    ATTACK_MANOEUVRE_SANDWICH,
};
// Losses a ship's attackEvents collects between two attack steps.
enum : uint16_t {
    ATTACK_EVENT_TARGET_LOST = 0x1,
    ATTACK_EVENT_LEADER_LOST = 0x2,
    ATTACK_EVENT_WINGMAN_LOST = 0x4,
};
// Groups of a formation fighting as a formation.
enum : int32_t {
    ATTACK_GROUP_DEFENDERS = 10,
    ATTACK_GROUP_FIGHTERS = 11,
    ATTACK_GROUP_OTHERS = 12,
    ATTACK_GROUP_CORVETTES = 13,
};
// turnHoldFlags bit of a formation member that fires in place this tick.
constexpr uint8_t ATTACK_TURN_HOLD_FIRING = 0x4;

// Resets the attackers' attack state, marks attacks from above, pairs
// fighters when pairing is non-zero and hands out the targets (round robin
// by nearness; an Aggressive first attacker makes everyone take its target);
// ships that target several at once get their guns aimed.
void cmdAttackTargetsAssign(SelectionList* attackers, SelectionList* targets, int32_t pairing);
// Fighter pairing: one draw per fighter that may pair; may reorder the list.
void cmdAttackModesChoose(SelectionList* attackers);
// A zeroed per-gun target list with one entry per gun of the ship.
void* cmdGunTargetListAlloc(const Ship* ship);
// Aims each gun of the ship at the best-placed of the targets; the chosen
// target's weight grows so that the next guns prefer others.
void cmdGunTargetsAssign(Ship* ship, const SelectionList* targets);

// One tick of an attack whose ships fight one by one; 1 when the targets are
// gone (then strike craft without swarmers fly on: ORDERFLAG_FLYON) or the
// guards strayed too far from their charges.
int32_t cmdAttackStep(GroupOrder* order);
// The same for a formation that fights as a formation: the ships are split
// into fighters, defenders, corvettes and the rest, each group led by its
// first ship.  Formation state goes to the order itself.
int32_t cmdAttackStepGroup(GroupOrder* order);
// Splits a list by class (each part keeps src's reserved word): defenders,
// corvettes, the others, and fighters (target drones among them).
void cmdShipsSplitByClass(const SelectionList* src, SelectionList* defenders, SelectionList* corvettes,
                          SelectionList* others, SelectionList* fighters);
// One group of a formation attack: the order's ship list is the group's while
// it runs; ships is the whole formation.
int32_t cmdFormationAttackStep(GroupOrder* order, int32_t groupKind, int32_t inFormation, SelectionList* ships);
// One tick of passive fire; 1 when it is over (no targets, none in any
// ship's retaliation zone, or the campaign's hyperspace jump runs).
int32_t cmdPassiveAttackStep(GroupOrder* order);
// 1 when the targets' centre lies inside some ship's passiveRetaliateZone on
// every axis.
int32_t cmdTargetsInRetaliateZone(const SelectionList* ships, const SelectionList* targets);

// Clean-ups.
void cmdShipAttackStateClear(Ship* ship);
// Clears ORDERFLAG_MOVEATTACK and the attack state of every ship of the order.
void cmdAttackOrderCleanup(GroupOrder* order);
// Every ship of the order aiming at target loses it (and every gun aimed at it).
void cmdShipsTargetForget(GroupOrder* order, UnivObject* target);
// The other ships of the order lose the ship as pair leader or wingman.
void cmdWingmanLinksClear(Ship* ship, GroupOrder* order);

// Queries.
// Whether ship, a ship free of a reaction, aims at other (itself, or through
// its pair leader or wingman).
int32_t cmdShipThreatens(const UnivObject* ship, const UnivObject* other);
// The nearest entry other than excluded that threatens the ship within its
// threat distance; null when none.
UnivObject* cmdThreatNearestFind(const Ship* ship, const SelectionList* list, const UnivObject* excluded);
// 1 when a lies behind b along b's heading.
int32_t cmdShipIsBehind(const UnivObject* a, const UnivObject* b);
// The entry nearest to the ship (the first of equals); null for an empty list.
UnivObject* cmdTargetNearestFind(const Ship* ship, const SelectionList* list);
// 1 when the target's centre lies beyond the ship's bullet range for its tactics.
int32_t cmdTargetOutOfRange(const Ship* ship, const UnivObject* target);
// 1 when the target's surface is nearer to the ship than 10000 or than the
// ship's bullet range for its tactics.
int32_t cmdTargetInReach(const Ship* ship, const UnivObject* target);
