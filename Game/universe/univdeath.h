// Deaths and removal of objects.  An object that dies does not vanish at
// once: its death is queued as a notice on one of the four dying lists of
// UnivState (ships, resources, derelicts, missiles), and once per tick, after
// every object has moved, the dying passes explode it, tell every module that
// may hold a pointer to it to forget it, and release the record.  A dead
// ship's or derelict's wreck stays in the lists, flagged dying, as long as
// its death effect at full detail takes to remove its owner (a time of the
// effect's definition, the same on every machine, whatever this machine's
// detail, density or renderer do to the effect); univWrecksPass then
// extracts it.  A death whose effect never removes its owner leaves no
// wreck: it is extracted at the end of its dying pass and the effect plays
// on where it was.  Ships that leave the game without
// dying (docked into a host, delivered by salvage) are detached the same
// careful way.  Main thread only.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/tweak.h"

struct UnivObject;
struct Ship;
struct ResourceObject;
struct Derelict;
struct Missile;
struct Bullet;

// A notice of the dying ships, derelicts or missiles lists; the node's object
// is the notice itself (24 bytes in the 32-bit image).
struct UnivDeathNotice {
    ListNode node;
    UnivObject* object;
    // Ships and derelicts: the explosion kind (0-2, -1 none); missiles: the
    // explosion value (-1: the missile shows no explosion).
    int32_t explosionKind;
};

// A notice of the dying resources list (20 bytes in the 32-bit image).
struct UnivResourceDeathNotice {
    ListNode node;
    ResourceObject* resource;
};

// Resource units of a lost collector's dust cloud per unit it carried
// ("Resource.script", 1.0).
extern float DUSTCLOUD_RCOLLECTOR_BLOWUP_SCALE;

// The explosion kind of a death by the weapon kind (gun sound type 0-17; -1
// or any other value: no weapon, kind 0) when the object's health is at or
// below its threshold; kind 0 otherwise.
int32_t univExplosionKind(int32_t weaponKind, float health, int32_t threshold);

// Queues the death of any object by its kind; bullets and effects are
// ignored.  An object already dying is not queued again.
void univMarkObjectDying(UnivObject* object, int32_t weaponKind);
// Flags the ship dying, spins it unless it is immobile, sets off its blast
// (a scuttle when weaponKind is -1) and queues it.
void univQueueShipDeath(Ship* ship, int32_t weaponKind);
void univQueueResourceDeath(ResourceObject* resource);
// The derelict leaves its blob, is flagged dying and queued.
void univQueueDerelictDeath(Derelict* derelict, int32_t weaponKind);
// Flags the missile or mine dying and queues it with the value (-1: no explosion).
void univQueueMissileDeath(Missile* missile, int32_t value);
// The ship's whole research group dies: every link record of the group is
// marked group-dying and every member not yet dying is queued.
void univMarkGroupDying(Ship* ship, int32_t weaponKind);

// The dying passes, called by the tick in this order.
void univDyingShipsPass();
// Extracts the kept wrecks whose time has come and hides those due to be hidden.
void univWrecksPass();
// The next wrecks pass walks every object whatever it counted: the objects
// were replaced from outside the death paths (a saved game read).
void univWrecksRecount();
void univDyingResourcesPass();
void univDyingDerelictsPass();
void univDyingMissilesPass();
// Frees every notice of the four lists (the objects stay); the universe clear.
void univDyingListsFree();

// The death of a ship: it stops, the modules that hold it forget it, the
// ships inside die with it and, with explosionKind >= 0, its death effect
// starts.  The record stays in the lists, flagged dying.  1 when a death
// effect started.
int32_t univShipDied(Ship* ship, int32_t explosionKind);
// A death outside the dying pass, as the pass runs it: univShipDied with
// explosion kind 0, out of the impactable list, and extracted unless its
// death effect started (the ship then stays in the lists, flagged dying).
// No player keeps it as its mothership.
void univShipDiesNow(Ship* ship);
// univShipDied without an effect, out of the impactable list, then extracted.
void univDestroyShipNow(Ship* ship);
// Out of the ships, impactable and draw lists, forgotten by the cinematics and
// the effects that follow it, its data released, unlinked and freed.
void univExtractShip(Ship* ship);
// univFreeShipData, then the record is freed (ships held outside the lists,
// such as ships inside a host).
void univFreeShip(Ship* ship);
// Everything the ship owns: the release fan-out (no player keeps it as its
// mothership), then its owned blocks.
void univFreeShipData(Ship* ship);
// Around the release of every object when the universe is cleared: a ship
// that goes then is forgotten only by the ship types that forget departing
// ships (listed once at the beginning), not by a walk over every ship, bullet
// and missile, and leaves its blob as it is (the blobs are freed whole after
// the objects), so that clearing a big game takes time in proportion to it.
void univClearForgetBegin();
void univClearForgetEnd();
// Releases a derelict's nav-light and salvage-point status and its attachment.
void univFreeDerelictData(Derelict* derelict);
// Releases a missile's trail.
void univFreeMissileData(Missile* missile);
// Takes a ship out of the game without a death; the record stays with the
// caller (a host's ships-inside list, the salvage delivery).
void univDetachDeadShip(Ship* ship);
// Out of its blob, the lists, the draw list and the world-render slots,
// forgotten by the cinematics and the effects, unlinked and freed.
void univExtractDerelict(Derelict* derelict);
// The removal of a resource (without regrowth and break-up): every module
// forgets it, its own records are freed, it is unlinked and freed.
void univResourceRemove(ResourceObject* resource);
// Flags the derelict dying, runs its death without an effect, and frees it.
void univDestroyDerelictNow(Derelict* derelict);
// Takes a bullet out at once: the defense fighters that target it forget it,
// it leaves its blob and the bullet, all-objects and draw lists, and is freed.
void univBulletRemove(Bullet* bullet);
// The ship leaves every hot-key group whose bit it carries; a group that
// becomes empty records the time and, with announce, is announced.
void univShipLeaveHotkeyGroups(Ship* ship, int32_t announce);
