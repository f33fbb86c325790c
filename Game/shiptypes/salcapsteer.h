// The salvage module's shared steps: the salvager's record and tunables, the
// prize's salvage points and per-player salvager counts, the salvage beam,
// and the steering of salvager and prize (salvage points, the tow to the
// host, the host's dock points).  The steering steps return 1 once their
// goal is reached, else steer for this tick and return 0.  Used by the
// salvage module only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Ship;
struct SalCapData;
struct SalCapStatics;
struct SalvageStatus;
struct UnivObject;

SalCapData* salCapData(Ship* ship);
// The tunables of the salvager's race; a zero record when the type's
// statics were read without them.
const SalCapStatics* salCapStatics(const Ship* ship);

// The salvage-point status of a ship or derelict; null for any other object
// or one whose statics have no salvage points.
SalvageStatus* salCapPointStatus(const UnivObject* object);
// The per-player salvager counts of a ship or derelict; null for others.
int8_t* salCapCounts(UnivObject* object);
// The count of the salvager's player on the prize, lowered (never below 0)
// or raised by one.
void salCapCountDown(const Ship* salvager, UnivObject* prize);
void salCapCountUp(const Ship* salvager, UnivObject* prize);
// A column of the object's rotation: 0 up, 1 right, 2 heading.
Vector3 salCapAxis(const UnivObject* object, int column);
// The ship gets a halt order, or a dock order (host null: the nearest that
// takes it).
void salCapOrderHalt(Ship* ship);
void salCapOrderDock(Ship* ship, uint32_t dockFlags, Ship* host);
// Writes a named variable of the mission scripts, made when missing.
void salCapVariableWrite(const char* name, int32_t value);
// The player index a salvager counts under.
int32_t salCapPlayerIndex(const Ship* salvager);

// 1 when the rider is attached to the host.
int32_t salCapAttachedTo(const UnivObject* rider, const Ship* host);
// The prize is a ship (null otherwise).
Ship* salCapShipPrize(UnivObject* prize);
// The owner of a ship prize is still in the game.
bool salCapOwnerPlaying(const Ship* prize);
// The prize's own turning and thrust are held (locks) or given back.
void salCapPrizeLock(UnivObject* prize, bool locked);
// One more salvager is needed before the tow (never more than the statics
// ask).
void salCapNeededUp(UnivObject* prize);
// The salvager's point is free again and one more salvager needed; the
// salvager keeps the point's index (its heading leads the back-off).  A
// point already free is not counted twice.
void salCapPointFreed(Ship* ship, UnivObject* prize);

void salCapBeamStart(Ship* ship);
void salCapBeamStop(Ship* ship);

// Salvage points: the first free one is taken (its index, or
// SALCAP_NO_POINT); the salvager's point is given back (counted only when
// it was still in use).
int32_t salCapPointReserve(UnivObject* prize);
void salCapPointRelease(Ship* ship, UnivObject* prize);
int32_t salCapPointLineUp(Ship* ship, UnivObject* prize);
int32_t salCapPointClose(Ship* ship, UnivObject* prize);
int32_t salCapPointBackOff(Ship* ship, UnivObject* prize, int32_t turn);

int32_t salCapPrizeFitsCarrier(const Ship* ship, const UnivObject* prize);
Ship* salCapHostChoose(const Ship* ship, const UnivObject* prize);
int32_t salCapTowToHost(Ship* ship);
int32_t salCapHostDockPointChoose(const Ship* ship, const UnivObject* prize, const Ship* host);
int32_t salCapHostFrontApproach(Ship* ship, UnivObject* prize);
int32_t salCapHostDockApproach(Ship* ship, UnivObject* prize);

// Flies a ship or a derelict one tick towards the point (a derelict steers
// its velocity straight at the point, at most at speed, or its top speed
// when speed is 0); AISHIP_ARRIVED or 0.
uint32_t salCapSteerTo(UnivObject* object, const Vector3* point, uint32_t flags, float speed, const Vector3* match);
// The world position and heading of the host's dock point.
void salCapDockPointWorld(const Ship* host, int32_t point, Vector3* position, Vector3* heading);
