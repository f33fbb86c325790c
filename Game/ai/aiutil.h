// Computer-player utilities: geometric constructions, the path record, list
// copies and filters, ship tests and the unit-cap arithmetic that the
// computer players, their teams and moves and the mission scripts share.
// Everything runs inside the universe tick on behalf of aiCurrentPlayer; the
// random draws come from the computer players' stream, in the order given.
// Lists answered new are the caller's to free with memRelease.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"
#include "orders/sellist.h"

struct AIPlayer;
struct Blob;
struct PlayerRecord;
struct Ship;

// A local list with the room of the selection maximum, for scratch copies.
struct AiuFixedList {
    alignas(SelectionList) unsigned char bytes[SEL_LIST_BYTES(SEL_FIXED_CAPACITY)];
    AiuFixedList() { list()->numShips = 0; }
    SelectionList* list() { return reinterpret_cast<SelectionList*>(bytes); }
};

// A path of points, one heap block whose layout is also its saved form:
// {count, closed, count points of three floats}.  A point never set holds
// AIPATH_UNSET in each coordinate.
struct AIPath {
    int32_t count;
    int32_t closed; // nonzero: the path loops back to its first point
    Vector3 points[];
};
constexpr float AIPATH_UNSET = -1e21f;
constexpr size_t AIPATH_BYTES(int32_t count)
{
    return 8 + 12 * size_t(count);
}
// Most points a path read from outside bytes (a level file, a saved game)
// may hold.
constexpr int32_t AIPATH_POINTS_MAX = 1024;

// The answer of the searches when no distance was found.
constexpr float AIU_FAR = 1e21f;

// The utilities' tunables ("AIPlayer.script").
extern float aiuStandoffNegErrorAngle;  // degrees
extern float aiuStandoffPosErrorAngle;  // degrees
extern float aiuStandoffDistErrorLow;
extern float aiuStandoffDistErrorHigh;
extern float aiuFindAttackingEnemyFleetRadius;

// Geometry.
// x, y and z drawn in that order, each uniform in [-10, 10).
void aiuRandomVector(Vector3* out);
// A point distance from centre in a random direction; mode 1 keeps only
// directions on the reference's side of the centre, mode 2 only those on
// the far side, any other mode the first.
void aiuRandomPointAround(Vector3* out, const Vector3* centre, float distance, const Vector3* reference,
                          int32_t mode);
// a + distance x unit((b - a) x up); an up of exactly zero is replaced by a
// random vector; a zero cross product leaves out = a.
void aiuSidePoint(Vector3* out, const Vector3* a, const Vector3* b, const Vector3* up, float distance);
float aiuSquaredDistance(const Vector3* a, const Vector3* b);
// About distance short of a on the way from b, spread by the stand-off
// tunables; a itself when b is within distance of a (two draws either way).
void aiuStandoffPoint(Vector3* out, const Vector3* a, const Vector3* b, float distance);
// True when p lies on the other side of q than r.
bool aiuPointBeyond(const Vector3* p, const Vector3* q, const Vector3* r);

// Paths.
AIPath* aiuPathNew(int32_t count, int32_t closed);
AIPath* aiuPathCopy(const AIPath* path);
// Stores point index of the path; an index outside the path is refused with
// a non-fatal error (false).
bool aiuPathSetPoint(float x, float y, float z, int32_t index, AIPath* path);
// count points on a horizontal circle, the first radius along +y from the
// centre, advancing towards +x.
AIPath* aiuPathCircle(int32_t count, const Vector3* centre, float radius, int32_t closed);
// Points about 2500 in front of each own support ship (refuellers only in
// mode 1) that is nearer the facing mothership than the own one is; a path
// of no points when either mothership is missing.
AIPath* aiuSupportGuardPath(int32_t mode);

// Lists and ship tests ("own" is the player of aiCurrentPlayer).
void aiuMoveShipEntry(SelectionList* destination, SelectionList* source, int32_t index);
bool aiuPoolHasShipsOfType(int32_t shipType, int32_t n);
bool aiuNoneAttacking(const SelectionList* list);
bool aiuIsHostileMothership(const Ship* ship);
bool aiuIsNotHostileMothership(const Ship* ship);
bool aiuAnyCapitalShip(const SelectionList* list);
bool aiuIsFighterClass(const Ship* ship);
bool aiuIsHeavyGunType(const Ship* ship);
bool aiuAnyShipHidden(const SelectionList* list);
// Ships that can take orders / that can take them and are in open space and
// not leaving by hyperspace, appended to destination; its new count.
int32_t aiuCopyActiveShips(const SelectionList* source, SelectionList* destination);
int32_t aiuCopyUsableShips(const SelectionList* source, SelectionList* destination);
// True when a target is gone, hidden or cloaked out of the player's sight.
bool aiuTargetsUnusable(const SelectionList* list);
bool aiuIsThreat(const Ship* ship);
void aiuKeepMajorThreats(SelectionList* list);
bool aiuIsPrimaryEnemyShip(const Ship* ship);
void aiuShipWorth(int32_t* strength, int32_t* value, const Ship* ship);
void aiuMothershipPosition(Vector3* out, const PlayerRecord* player);
// The mothership the player faces: its computer player's enemy's, else the
// first other player's; null when none.
Ship* aiuPlayerMothership(const PlayerRecord* player);
void aiuPlayerMothershipPosition(Vector3* out, const PlayerRecord* player);
float aiuSlowestSpeed(const SelectionList* list); // AIU_FAR for an empty list
Ship* aiuNearestShip(const SelectionList* list, const Ship* ship);
bool aiuIsOwnSupportShip(const Ship* ship);
bool aiuIsOwnRefueller(const Ship* ship);
// Own support ships (refuellers in mode 1) nearest the ship first, at most
// as many as there are own fleets; null when none.
SelectionList* aiuOwnSupportShipsByDistance(const Ship* ship, int32_t mode);
// Drops the ships farther from a than b is; null stays null.
SelectionList* aiuKeepShipsWithin(SelectionList* list, const Vector3* a, const Vector3* b);
// Enemy ships within the cube of half-size size around the ship (never null).
SelectionList* aiuEnemiesNearShip(const Ship* ship, float size);
SelectionList* aiuThreatsNearShip(const Ship* ship, float size);
// The threats near the ship and its last attacker (never null).
SelectionList* aiuAttackersOfShip(const Ship* ship);
// The smallest squared gun range of the capital ships, scaled by a drawn
// factor; AIU_FAR without capital ships.
float aiuGunRangeSample(const SelectionList* list);
// True when every attacking ship has a target inside its gun range.
bool aiuAllInGunRange(const SelectionList* list);
// How many more ships of the type the computer player may order, at most n.
int32_t aiuBuildableCount(const AIPlayer* aiPlayer, int32_t shipType, int32_t n);
Blob* aiuBlobOfList(const SelectionList* list);
