// Guns: a ship's gun records (one per gun of its statics' gun set), when a
// gun may fire (fuel, fire rate, bursts, the passive-attack penalty), aiming
// fixed guns, gimbals and turrets with a lead on the target's motion, firing
// bullets and beams, launching missiles and mines, firepower estimates and
// the turret binding the mesh renderer calls.  Main thread only; random
// numbers come from stream 10 only, each where the rules below draw one.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct GunStatics;
struct ShipStatics;
struct UnivObject;
struct Ship;

// flags2 bit of a heavy corvette while its burst attack fires: the shots are
// burst shots (the burst damage, speed and effects, no target).
constexpr uint32_t GUN_SHIP2_BURST_ATTACK = 0x40;
// Burst states of a gun.
enum : int32_t { GUN_BURST_READY, GUN_BURST_FIRING, GUN_BURST_WAITING };

struct ShipGun {
    GunStatics* gunstatic;
    UnivObject* target;                 // what a beam of the gun follows; null: none
    Vector3 gunheading;                 // firing direction in ship coordinates
    Matrix3 curGunOrientation;          // turret orientation in ship coordinates
    Matrix3 curGunOrientationNonConcat; // barrel orientation (guns with a barrel matrix)
    float angle;                        // turret angles, radians
    float declination;
    float angleSpeed; // rates applied this tick
    float declinationSpeed;
    int32_t numMissiles;       // missile and mine launchers
    int32_t turnSoundHandle;   // the gun-movement sound while it plays, -1 otherwise
    float lastFireTime;        // universe time
    float burstStartTime;
    float burstFireTime;
    float burstWaitTime;
    int32_t burstState;
};

struct ShipGunSet {
    int32_t numGuns;
    ShipGun* guns; // numGuns records, in the same block
};

// The ship's per-gun target list (Ship::gunTargets): target[i] for gun i.
struct ShipGunTargets {
    int32_t numTargets;
    UnivObject* target[];
};

// Sound events of guns.
enum : uint32_t { GUN_SOUND_TURN = 0x200, GUN_SOUND_FIRE = 0x201, GUN_SOUND_BEAM = 0x202 };

// Builds the recoil curve; gunModuleClose does nothing.
void gunModuleInit();
void gunModuleClose();
// The recoil curve: 256 entries over [0, 1], rising to 1 by 0.05 and falling
// along an arc tangent to 0 at the end.
const float* gunRecoilCurve();

// Whether the gun may fire this tick; advances its burst.
bool gunReadyToFire(Ship* ship, ShipGun* gun);
// Turns a gimballed gun towards the target, led by its motion; 1 when the
// gun points at it (its direction is then the aim), else 0.  Other gun kinds: 0.
int32_t gunTurnTowardTarget(Ship* ship, ShipGun* gun, UnivObject* target);
// Fires one bullet (projectile, plasma bomb or beam) of the gun.
void gunFireBullet(Ship* ship, ShipGun* gun, UnivObject* target);
// Launches one missile or mine of the launcher.
void gunLaunchMissileOrMine(Ship* ship, ShipGun* gun, UnivObject* target);
// Every gun of the ship that is ready, in range and aimed fires at the
// target (distance to it, unit direction to it); 1 when any gun fired.
int32_t gunFireAllAtTarget(Ship* ship, UnivObject* target, float distance, const Vector3* direction);
// The same with each gun's own target of the ship's per-gun target list.
int32_t gunFireAllAtOwnTargets(Ship* ship);
// A slave gun takes the direction, orientation, angle and declination of its
// driver, gun driverIndex of the set.
void gunCopyFromDriver(ShipGun* gun, const ShipGunSet* set, int32_t driverIndex);
// Orientation, barrel and direction from the gun's angle and declination.
void gunOrientationUpdate(ShipGun* gun, const GunStatics* statics);

// Adds the turret's barrel offset (OffsetX/Y/Z turned by the turret and the
// ship; nothing when OffsetX is 0) to a point at the gun's mount.
void gunTurretOffsetAdd(const Ship* ship, const ShipGun* gun, Vector3* point);

// Damage per second of a gun for the tactics; its fire time (1/16 s when the
// statics give 0) in fireTime.
float gunStaticFirepower(const GunStatics* statics, int32_t tactics, float* fireTime);
// Damage per second of a ship type for the tactics.
float gunShipTypeFirepower(const ShipStatics* statics, int32_t tactics);

// Mesh binding flags of the gun parts of a ship's mesh.
enum : uint32_t {
    GUN_PART_ANGLE = 0x100,
    GUN_PART_DECLINATION = 0x200,
    GUN_PART_TURRET = 0x300,
    GUN_PART_SELECT = 0x300,
    GUN_PART_RECOIL = 0x400,
};
// The matrix of a turret part (column 4: translation) from its parent's; 1
// when it produced one (turret guns only).
int32_t gunMeshBinding(uint32_t flags, const Matrix4* parent, Matrix4* out, const ShipGun* gun);
