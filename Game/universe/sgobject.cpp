// Saved-game chunks of the space objects and the collision blobs.
//
// Each object is one record chunk whose data is the record's image (layout
// by the tables below, sgimage.h): the common head (316 bytes; blob at 72,
// precise selection at 296), for the kinds that can be hit its continuation
// (to 344), then the kind's own fields in this program's record order.  A
// ship's image is 1132 bytes whatever its fields take, as a ship's fields
// are; the other kinds' images are as long as their fields.  Behind a ship's
// chunk stand, each only when its slot in the image says so and in this
// order: the attachment (block: host index, rotation, offset), the salvage
// points (busy, point number), the flight-manoeuvre block and the gun
// targets, the dock procedure's block, the research link (and a master's
// slave list), the guns, the dock points (point number, users), the ships
// inside (fighters and corvettes, then their list), the hyperspace record
// (its window word at 28 written as 0), and the type data of the ship's type.
// Derelicts have the attachment and salvage chunks, missiles the attachment.
//
// Blocks made from statics (guns, salvage, dock and nav-light points, ships
// inside, trails) are made again by the reader as ship creation makes them;
// their chunks must then fit them exactly.  Sound handles and effects are not
// kept; a resized resource's private statics are made again from its scale.
#include "universe/sgobject.h"

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#include "core/debug.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/dockproc.h"
#include "orders/sellist.h"
#include "shiptypes/attack.h"
#include "shiptypes/carrier.h"
#include "shiptypes/cloakfighter.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/corvette.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/defensefighter.h"
#include "shiptypes/fighter.h"
#include "shiptypes/gravwell.h"
#include "shiptypes/minelayer.h"
#include "shiptypes/miningbase.h"
#include "shiptypes/missiledestroyer.h"
#include "shiptypes/mothership.h"
#include "shiptypes/p1missilecorvette.h"
#include "shiptypes/p2multibeamfrigate.h"
#include "shiptypes/probe.h"
#include "shiptypes/proximitysensor.h"
#include "shiptypes/raceships.h"
#include "shiptypes/repaircorvette.h"
#include "shiptypes/researchship.h"
#include "shiptypes/resourcecollector.h"
#include "shiptypes/salcap.h"
#include "shiptypes/shiptypeops.h"
#include "universe/attach.h"
#include "universe/bob.h"
#include "universe/gun.h"
#include "universe/otherstatics.h"
#include "universe/sgimage.h"
#include "universe/sgtable.h"
#include "universe/sguniv.h"
#include "universe/shipstatics.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"

// Encodes an attack-circle state as two 4-byte words: the start time as a float at 0 and the side
// axis as an integer at 4. SgCodec has no general case, so a table can list such a state as one
// value field only because this codec exists. Writing by field keeps the image little-endian and
// apart from the native layout.
template <> struct SgCodec<AttackCircleState> {
    static constexpr uint16_t bytes = 8, align = 4;
    static void put(const AttackCircleState& v, uint8_t* o)
    {
        sgPutF32(o, v.stateStartTime);
        sgPutU32(o + 4, uint32_t(v.sideAxis));
    }
    static void get(AttackCircleState& v, const uint8_t* i)
    {
        v.stateStartTime = lebytesF32(i);
        v.sideAxis = int32_t(lebytesU32(i + 4));
    }
};

// Gives the fighter record a fixed 24-byte image: two floats at 0 and 4, the break point at 8 to
// 19, then two 16-bit words at 20 and 22. The attack bomber and cloaked fighter tables list their
// embedded fighter record as a single value field, and that goes through here. put and get must
// keep the same offsets, because nothing in the image names its fields.
template <> struct SgCodec<FighterData> {
    static constexpr uint16_t bytes = 24, align = 4;
    static void put(const FighterData& v, uint8_t* o)
    {
        sgPutF32(o, v.lastFireTime);
        sgPutF32(o + 4, v.attackStartTime);
        SgCodec<Vector3>::put(v.breakPoint, o + 8);
        sgPutU16(o + 20, v.aipChosen);
        sgPutU16(o + 22, v.gunIndex);
    }
    static void get(FighterData& v, const uint8_t* i)
    {
        v.lastFireTime = lebytesF32(i);
        v.attackStartTime = lebytesF32(i + 4);
        SgCodec<Vector3>::get(v.breakPoint, i + 8);
        v.aipChosen = lebytesU16(i + 20);
        v.gunIndex = lebytesU16(i + 22);
    }
};
// Coverage checking sees an embedded fighter record as one span and can't look inside it. This
// assertion closes that gap: a field that makes the record larger stops the build until the codec
// above and fighterFields are extended too.
static_assert(sizeof(FighterData) == 24, "the fighter record's image is its fields");

namespace {

// ---- custom slots -----------------------------------------------------------

int32_t orderPut(GroupOrder* order)
{
    // Orders travel as a number in the order table. The ship's current order and its formation
    // order both come through here, so the two slots use the same numbering.
    return sgOrderToIndex(order);
}

// A template so that its address can stand in a ship's table as a plain function pointer.
// sgImagePointersPut calls it for the Custom slot and writes the returned word at the field's
// offset.
template <typename R> int32_t shipOrderPut(const R& r)
{
    return orderPut(r.order);
}
// Runs from sgImagePointersGet in the fix-up pass, not while the ship's record is being read, so
// the order table has to be in place by the time sgObjectsFix is called.
template <typename R> void shipOrderGet(R& r, int32_t word)
{
    r.order = sgIndexToOrder(word);
}
template <typename R> int32_t shipFormationPut(const R& r)
{
    return orderPut(r.formationOrder);
}
template <typename R> void shipFormationGet(R& r, int32_t word)
{
    r.formationOrder = sgIndexToOrder(word);
}

// The dock point of a ship: its number in the dock host's table.
int32_t shipDockPointPut(const Ship& ship)
{
    // A dock point means something only together with its host, since its number counts within the
    // host's table. When either pointer is null the word is -1, which shipDockPointGet reads back
    // as no dock point.
    if (ship.dockPoint == nullptr || ship.dockHost == nullptr) {
        return -1;
    }
    const DockStaticTable* table = static_cast<const ShipStatics*>(ship.dockHost->statics)->dockStaticInfo;
    // Pointer difference turns the point into its position: a pointer to dockstaticpoints[2] gives
    // 2. The table belongs to the statics of the host, not to those of the docked ship.
    const ptrdiff_t at = table != nullptr ? ship.dockPoint - table->dockstaticpoints : -1;
    // A pointer that does not lie within the host's table is saved as -1 rather than as a number
    // the reader would refuse. With 4 dock points the numbers 0 to 3 are written as they are.
    return table != nullptr && at >= 0 && at < table->numDockPoints ? int32_t(at) : -1;
}
// Needs ship.dockHost to be a real pointer already. That holds because sgImagePointersGet walks
// the table in order and shipFields lists dockHost before dockPoint; moving dockPoint ahead of it
// would make valid numbers look as if they had no host.
void shipDockPointGet(Ship& ship, int32_t word)
{
    ship.dockPoint = nullptr;
    if (word == -1) {
        return;
    }
    const DockStaticTable* table =
        ship.dockHost != nullptr ? static_cast<const ShipStatics*>(ship.dockHost->statics)->dockStaticInfo : nullptr;
    // Any word but -1 must name an existing point of the host. A host without a dock table, a
    // negative number or one equal to numDockPoints refuses the file, so the address taken below
    // stays inside the table. For 4 points, 3 is accepted and 4 is refused.
    if (table == nullptr || word < 0 || word >= table->numDockPoints) {
        sgReadRefuse();
        return;
    }
    ship.dockPoint = &table->dockstaticpoints[word];
}

// The volume is shared data outside the resource's record, so the slot carries its number;
// resourceVolumeGet turns the number back in the fix-up pass.
int32_t resourceVolumePut(const ResourceObject& r)
{
    return sgRegrowthVolumeToIndex(r.regrowthVolume);
}
void resourceVolumeGet(ResourceObject& r, int32_t word)
{
    r.regrowthVolume = sgIndexToRegrowthVolume(word);
}

// A missile's group is saved as a mine formation number. The minelayer's own formation slot uses
// the same two conversion functions, so the mines and the ship laying them refer to formations by
// one numbering.
int32_t missileGroupPut(const Missile& m)
{
    return sgMineFormationToIndex(m.group);
}
void missileGroupGet(Missile& m, int32_t word)
{
    m.group = sgIndexToMineFormation(word);
}

// A bullet's gun: its number in the owner's gun set.
int32_t bulletGunPut(const Bullet& b)
{
    // A gun has no index of its own in the object table; it lives in the gun set of the ship that
    // fired. The bullet therefore saves the gun's position within its owner's set, and -1 when
    // there is no owner, no set or no gun.
    const auto* set = b.owner != nullptr ? static_cast<const ShipGunSet*>(b.owner->guns) : nullptr;
    if (set == nullptr || b.gun == nullptr) {
        return -1;
    }
    const ptrdiff_t at = b.gun - set->guns;
    // The range test keeps a gun pointer from outside the owner's set out of the file: it is
    // written as -1, and the bullet loads without a gun.
    return at >= 0 && at < set->numGuns ? int32_t(at) : -1;
}
// Depends on two things being done first. The owner must be restored, which holds because
// bulletFields lists owner before gun, and the owner's gun set must exist, which holds because
// sgShipRead makes the sets while reading and this runs in the later fix-up pass. The owner may
// thus stand after the bullet in the object table.
void bulletGunGet(Bullet& b, int32_t word)
{
    b.gun = nullptr;
    if (word == -1) {
        return;
    }
    auto* set = b.owner != nullptr ? static_cast<ShipGunSet*>(b.owner->guns) : nullptr;
    // A number other than -1 has to fit the owner's gun set. An owner without guns, or a number at
    // or past numGuns, refuses the file and leaves the gun null.
    if (set == nullptr || word < 0 || word >= set->numGuns) {
        sgReadRefuse();
        return;
    }
    b.gun = &set->guns[word];
}

// ---- record tables ------------------------------------------------------------

constexpr auto shipFields = std::to_array<SgField<Ship>>({
    SG_HEAD_FIELDS(Ship),
    SG_IMPACT_FIELDS(Ship),
    sgValue<Ship, &Ship::thrustStrength>(),
    sgValue<Ship, &Ship::rotStrength>(),
    sgValue<Ship, &Ship::turnSpeed>(),
    sgPointer<Ship, &Ship::attach>(SgSlot::Present),
    sgPointer<Ship, &Ship::salvageStatus>(SgSlot::Present),
    sgValue<Ship, &Ship::dockingState>(),
    sgPointer<Ship, &Ship::dockingData>(SgSlot::Zero),
    sgValue<Ship, &Ship::flags2>(),
    sgValue<Ship, &Ship::flags3>(),
    sgValue<Ship, &Ship::orderState>(),
    sgPointer<Ship, &Ship::navLightStatus>(SgSlot::Zero),
    sgValue<Ship, &Ship::shipsNode>(),
    sgPointer<Ship, &Ship::movingAsideFor>(SgSlot::Object),
    sgCustom<Ship, &Ship::order>(shipOrderPut<Ship>, shipOrderGet<Ship>),
    sgValue<Ship, &Ship::orderTime>(),
    sgCustom<Ship, &Ship::formationOrder>(shipFormationPut<Ship>, shipFormationGet<Ship>),
    sgValue<Ship, &Ship::formationOffset>(),
    sgValue<Ship, &Ship::formationDirection>(),
    sgPointer<Ship, &Ship::gunTargets>(SgSlot::Present),
    sgPointer<Ship, &Ship::target>(SgSlot::Object),
    sgPointer<Ship, &Ship::pairLeader>(SgSlot::Object),
    sgPointer<Ship, &Ship::wingman>(SgSlot::Object),
    sgValue<Ship, &Ship::manoeuvreRuns>(),
    sgValue<Ship, &Ship::manoeuvreKind>(),
    sgValue<Ship, &Ship::flightmanNumber>(),
    sgPointer<Ship, &Ship::flightmanData>(SgSlot::Present),
    sgValue<Ship, &Ship::flightmanState>(),
    sgValue<Ship, &Ship::flightmanFlags>(),
    sgValue<Ship, &Ship::flightmanCopying>(),
    sgValue<Ship, &Ship::attackEvents>(),
    sgValue<Ship, &Ship::moveArrived>(),
    sgValue<Ship, &Ship::attackPhase>(),
    sgValue<Ship, &Ship::manoeuvreSide>(),
    sgValue<Ship, &Ship::flyState>(),
    sgValue<Ship, &Ship::kamikazeState>(),
    sgValue<Ship, &Ship::whipAbove>(),
    sgValue<Ship, &Ship::kamikazeRunOut>(),
    sgValue<Ship, &Ship::decloakTime>(),
    sgValue<Ship, &Ship::ownDestination>(),
    sgValue<Ship, &Ship::moveStart>(),
    sgValue<Ship, &Ship::haltUntil>(),
    sgValue<Ship, &Ship::flyOnStart>(),
    sgValue<Ship, &Ship::hyperspacePinged>(),
    sgPointer<Ship, &Ship::dockHostRef>(SgSlot::Object),
    sgValue<Ship, &Ship::dockAbortService>(),
    sgValue<Ship, &Ship::dockState>(),
    sgPointer<Ship, &Ship::dockHost>(SgSlot::Object),
    sgPointer<Ship, &Ship::dockBusyHost>(SgSlot::Object),
    sgValue<Ship, &Ship::dockArrivalOffset>(),
    sgValue<Ship, &Ship::dockPhase>(),
    sgValue<Ship, &Ship::launchState>(),
    sgValue<Ship, &Ship::dockPointIndex>(),
    sgValue<Ship, &Ship::dockRetireWait>(),
    sgCustom<Ship, &Ship::dockPoint>(shipDockPointPut, shipDockPointGet),
    sgPointer<Ship, &Ship::dockData>(SgSlot::Present),
    sgPointer<Ship, &Ship::launchCandidates>(SgSlot::Present),
    sgValue<Ship, &Ship::harvestProc>(),
    sgValue<Ship, &Ship::harvestState>(),
    sgValue<Ship, &Ship::harvestAiState>(),
    sgValue<Ship, &Ship::beamSound>(),
    sgValue<Ship, &Ship::moveAsideReturnPoint>(),
    sgValue<Ship, &Ship::moveAsideDestination>(),
    sgValue<Ship, &Ship::moveAsideState>(),
    sgValue<Ship, &Ship::descendFactor>(),
    sgValue<Ship, &Ship::shipType>(),
    sgValue<Ship, &Ship::race>(),
    sgValue<Ship, &Ship::tactics>(),
    sgValue<Ship, &Ship::dodging>(),
    sgValue<Ship, &Ship::dodgeTime>(),
    sgValue<Ship, &Ship::dodgeDirection>(),
    sgValue<Ship, &Ship::dodgePhase>(),
    sgValue<Ship, &Ship::tacticalOrderState>(),
    sgValue<Ship, &Ship::speedBurstTime>(),
    sgValue<Ship, &Ship::forcedSpeed>(),
    sgValue<Ship, &Ship::retaliateChatterAlt>(),
    sgValue<Ship, &Ship::retaliateChatterTime>(),
    sgValue<Ship, &Ship::birthTime>(),
    sgValue<Ship, &Ship::deathTime>(),
    sgValue<Ship, &Ship::animState>(),
    sgPointer<Ship, &Ship::owner>(SgSlot::Player),
    sgValue<Ship, &Ship::carriedResources>(),
    sgValue<Ship, &Ship::fuel>(),
    sgValue<Ship, &Ship::lastRepairTime>(),
    sgValue<Ship, &Ship::drawScale>(),
    sgPointer<Ship, &Ship::attackerThisTick>(SgSlot::Zero),
    sgPointer<Ship, &Ship::recentAttacker>(SgSlot::Object),
    sgPointer<Ship, &Ship::recentObject>(SgSlot::Object),
    sgValue<Ship, &Ship::passiveCheck>(),
    sgValue<Ship, &Ship::stabiliseAllowed>(),
    sgValue<Ship, &Ship::stabiliseState>(),
    sgValue<Ship, &Ship::stabiliseCountdown>(),
    sgValue<Ship, &Ship::doorLocked>(),
    sgValue<Ship, &Ship::enginesOff>(),
    sgValue<Ship, &Ship::turnHoldFlags>(),
    sgValue<Ship, &Ship::firing>(),
    sgValue<Ship, &Ship::colourScheme>(),
    sgValue<Ship, &Ship::recentAttackerTicks>(),
    sgValue<Ship, &Ship::recentObjectTicks>(),
    sgValue<Ship, &Ship::hitBits>(),
    sgValue<Ship, &Ship::lossCounted>(),
    sgValue<Ship, &Ship::seenByPlayers>(),
    sgValue<Ship, &Ship::seenLastTick>(),
    sgValue<Ship, &Ship::deathCause>(),
    sgValue<Ship, &Ship::killerPlayer>(),
    sgValue<Ship, &Ship::lastFiredTime>(),
    sgValue<Ship, &Ship::damageMultiplier>(),
    sgValue<Ship, &Ship::engineTrails>(),
    sgValue<Ship, &Ship::engineOffset>(),
    sgValue<Ship, &Ship::enginePosition>(),
    sgValue<Ship, &Ship::shipId>(),
    sgValue<Ship, &Ship::hotkeyBits>(),
    sgPointer<Ship, &Ship::researchLink>(SgSlot::Present),
    sgPointer<Ship, &Ship::beamEffect>(SgSlot::Zero),
    sgPointer<Ship, &Ship::guns>(SgSlot::Present),
    sgPointer<Ship, &Ship::dockStatus>(SgSlot::Present),
    sgPointer<Ship, &Ship::shipsInside>(SgSlot::Present),
    sgPointer<Ship, &Ship::gunBindings>(SgSlot::Zero),
    sgPointer<Ship, &Ship::animation>(SgSlot::Zero),
    sgPointer<Ship, &Ship::hyperspaceRecord>(SgSlot::Present),
    sgValue<Ship, &Ship::cloudLightning>(),
    sgValue<Ship, &Ship::typeDataSize>(),
    sgPointer<Ship, &Ship::typeData>(SgSlot::Zero),
    sgValue<Ship, &Ship::wreckTime>(),
    sgValue<Ship, &Ship::wreckHideTime>(),
    sgValue<Ship, &Ship::damageEffects>(),
    sgValue<Ship, &Ship::salvagerCount>(),
    sgValue<Ship, &Ship::damageFlashTime>(),
});
// Offsets are worked out at compile time from the order and sizes in shipFields. Inserting,
// removing or moving an entry shifts the fields behind it and so changes the saved format, even
// though the chunk's length stays at SG_SHIP_BYTES.
constexpr auto shipLayout = sgLayoutOf(shipFields);
constexpr uint32_t SG_SHIP_BYTES = 1132;
// The fields may end before 1132 but not after it. sgShipWrite clears the whole image first, so
// the bytes behind the last field are zeros in the file.
static_assert(shipLayout.fits && shipLayout.end <= SG_SHIP_BYTES, "a ship's fields fit in its 1132 bytes");

// The bullet's own fields are pinned to start at SG_HEAD_BYTES (316). Should the common head grow
// past that, the layout no longer fits and the assertion below fails. The owner entry has to stay
// ahead of the gun entry, because the gun's number is looked up in the restored owner's gun set.
constexpr auto bulletFields = std::to_array<SgField<Bullet>>({
    SG_HEAD_FIELDS(Bullet),
    sgValue<Bullet, &Bullet::bulletNode>(SG_HEAD_BYTES),
    sgValue<Bullet, &Bullet::direction>(),
    sgValue<Bullet, &Bullet::lengthVec>(),
    sgValue<Bullet, &Bullet::length>(),
    sgValue<Bullet, &Bullet::travel>(),
    sgValue<Bullet, &Bullet::beamLength>(),
    sgValue<Bullet, &Bullet::bulletType>(),
    sgValue<Bullet, &Bullet::soundType>(),
    sgValue<Bullet, &Bullet::age>(),
    sgValue<Bullet, &Bullet::timeToLive>(),
    sgPointer<Bullet, &Bullet::owner>(SgSlot::Object),
    sgCustom<Bullet, &Bullet::gun>(bulletGunPut, bulletGunGet),
    sgPointer<Bullet, &Bullet::target>(SgSlot::Object),
    sgValue<Bullet, &Bullet::colour>(),
    sgValue<Bullet, &Bullet::mass>(),
    sgPointer<Bullet, &Bullet::hitEffect>(SgSlot::Zero),
    sgPointer<Bullet, &Bullet::bulletEffect>(SgSlot::Zero),
    sgValue<Bullet, &Bullet::damage>(),
    sgValue<Bullet, &Bullet::fullDamage>(),
    sgValue<Bullet, &Bullet::reserved>(),
    sgPointer<Bullet, &Bullet::player>(SgSlot::Player),
});
constexpr auto bulletLayout = sgLayoutOf(bulletFields);
// The exact size matters in two places: sgBulletWrite builds the image in a buffer of 432 bytes,
// and sgObjectRead accepts a bullet chunk of exactly this length.
static_assert(bulletLayout.fits && bulletLayout.end == 432, "the bullet image: the head, then its own fields");

// One table serves asteroids, nebulae and dust clouds; the chunk type tells them apart. Two slots
// are pinned, at 368 and 380, so a change in the fields before them fails the build when it no
// longer fits. The kindData slot at 380 takes 4 bytes, and collectOrders fills 384 to 387, which
// ends the image at 388.
constexpr auto resourceFields = std::to_array<SgField<ResourceObject>>({
    SG_HEAD_FIELDS(ResourceObject),
    SG_IMPACT_FIELDS(ResourceObject),
    sgValue<ResourceObject, &ResourceObject::resourceNode>(),
    sgValue<ResourceObject, &ResourceObject::resourceId>(),
    sgValue<ResourceObject, &ResourceObject::harvestHold>(),
    sgValue<ResourceObject, &ResourceObject::resourceValue>(),
    sgCustom<ResourceObject, &ResourceObject::regrowthVolume>(resourceVolumePut, resourceVolumeGet, 368),
    sgValue<ResourceObject, &ResourceObject::resourceType>(),
    sgValue<ResourceObject, &ResourceObject::scale>(),
    sgPointer<ResourceObject, &ResourceObject::kindData>(SgSlot::Present, 380),
    sgValue<ResourceObject, &ResourceObject::collectOrders>(),
});
constexpr auto resourceLayout = sgLayoutOf(resourceFields);
// resourceWrite's buffer is a literal 388 bytes, so this equality also keeps the writer inside its
// buffer when the table changes.
static_assert(resourceLayout.fits && resourceLayout.end == 388, "asteroids and clouds: 388 bytes");

// The attachment and salvage slots are presence marks, each followed by a chunk of its own when
// set. The navigation lights are written as 0, because univDerelictForLoad supplies what a new
// derelict needs before the saved values are laid over it.
constexpr auto derelictFields = std::to_array<SgField<Derelict>>({
    SG_HEAD_FIELDS(Derelict),
    SG_IMPACT_FIELDS(Derelict),
    sgValue<Derelict, &Derelict::thrustStrength>(),
    sgValue<Derelict, &Derelict::rotStrength>(),
    sgValue<Derelict, &Derelict::turnSpeed>(),
    sgPointer<Derelict, &Derelict::attach>(SgSlot::Present),
    sgPointer<Derelict, &Derelict::salvageStatus>(SgSlot::Present),
    sgPointer<Derelict, &Derelict::dockHostRef>(SgSlot::Object),
    sgPointer<Derelict, &Derelict::navLightStatus>(SgSlot::Zero),
    sgValue<Derelict, &Derelict::derelictNode>(),
    sgValue<Derelict, &Derelict::birthTime>(),
    sgValue<Derelict, &Derelict::ambientChannel>(),
    sgValue<Derelict, &Derelict::randomChannel>(),
    sgValue<Derelict, &Derelict::derelictId>(),
    sgValue<Derelict, &Derelict::colourScheme>(),
    sgValue<Derelict, &Derelict::derelictType>(),
    sgValue<Derelict, &Derelict::randomNextTime>(),
    sgValue<Derelict, &Derelict::wreckTime>(),
    sgValue<Derelict, &Derelict::wreckHideTime>(),
    sgValue<Derelict, &Derelict::salvagerCount>(),
});
constexpr auto derelictLayout = sgLayoutOf(derelictFields);
static_assert(derelictLayout.fits && derelictLayout.end == 476, "a derelict: 476 of its 556 bytes");

// Owner and target are object indices, the player is a player index, and the group is a formation
// number. The trail and the hit effect are written as 0 and stay null after sgMissileRead, which
// clears the new record before reading its values.
constexpr auto missileFields = std::to_array<SgField<Missile>>({
    SG_HEAD_FIELDS(Missile),
    SG_IMPACT_FIELDS(Missile),
    sgValue<Missile, &Missile::thrustStrength>(),
    sgValue<Missile, &Missile::rotStrength>(),
    sgValue<Missile, &Missile::turnSpeed>(),
    sgPointer<Missile, &Missile::attach>(SgSlot::Present),
    sgPointer<Missile, &Missile::trail>(SgSlot::Zero),
    sgValue<Missile, &Missile::reserved>(),
    sgValue<Missile, &Missile::missileNode>(),
    sgValue<Missile, &Missile::missileType>(),
    sgValue<Missile, &Missile::soundType>(),
    sgValue<Missile, &Missile::race>(),
    sgValue<Missile, &Missile::maxTravel>(),
    sgValue<Missile, &Missile::age>(),
    sgValue<Missile, &Missile::timeToLive>(),
    sgPointer<Missile, &Missile::player>(SgSlot::Player),
    sgPointer<Missile, &Missile::owner>(SgSlot::Object),
    sgPointer<Missile, &Missile::target>(SgSlot::Object),
    sgPointer<Missile, &Missile::hitEffect>(SgSlot::Zero),
    sgValue<Missile, &Missile::damage>(),
    sgValue<Missile, &Missile::lossChecks>(),
    sgValue<Missile, &Missile::missileId>(),
    sgValue<Missile, &Missile::mineState>(),
    sgValue<Missile, &Missile::placePoint>(),
    sgValue<Missile, &Missile::forced>(),
    sgValue<Missile, &Missile::groupNode>(),
    sgCustom<Missile, &Missile::group>(missileGroupPut, missileGroupGet),
    sgValue<Missile, &Missile::formationWords>(),
    sgValue<Missile, &Missile::colourScheme>(),
});
constexpr auto missileLayout = sgLayoutOf(missileFields);
// The end is not rounded up: sgLayoutOf stops at the last byte of the last field, so the chunk is
// 541 bytes long and the reader asks for just that length.
static_assert(missileLayout.fits && missileLayout.end == 541, "a missile: 541 of its 544 bytes");

// Owned blocks.
constexpr auto attachFields = std::to_array<SgField<ShipAttachment>>({
    sgPointer<ShipAttachment, &ShipAttachment::host>(SgSlot::Object),
    sgValue<ShipAttachment, &ShipAttachment::relRotation>(),
    sgValue<ShipAttachment, &ShipAttachment::relPosition>(),
});
constexpr auto attachLayout = sgLayoutOf(attachFields);
// The sum is 4 bytes of host index, 36 of rotation matrix and 12 of offset. attachWrite and
// attachRead both use the literal 52, so it must change in step with this table.
static_assert(attachLayout.end == 52);

// The gun's statics pointer is written as 0, because ship creation sets it from the ship type. The
// beam's target is an object index and is turned back in sgShipFix.
constexpr auto gunFields = std::to_array<SgField<ShipGun>>({
    sgPointer<ShipGun, &ShipGun::gunstatic>(SgSlot::Zero),
    sgPointer<ShipGun, &ShipGun::target>(SgSlot::Object),
    sgValue<ShipGun, &ShipGun::gunheading>(),
    sgValue<ShipGun, &ShipGun::curGunOrientation>(),
    sgValue<ShipGun, &ShipGun::curGunOrientationNonConcat>(),
    sgValue<ShipGun, &ShipGun::angle>(),
    sgValue<ShipGun, &ShipGun::declination>(),
    sgValue<ShipGun, &ShipGun::angleSpeed>(),
    sgValue<ShipGun, &ShipGun::declinationSpeed>(),
    sgValue<ShipGun, &ShipGun::numMissiles>(),
    sgValue<ShipGun, &ShipGun::turnSoundHandle>(),
    sgValue<ShipGun, &ShipGun::lastFireTime>(),
    sgValue<ShipGun, &ShipGun::burstStartTime>(),
    sgValue<ShipGun, &ShipGun::burstFireTime>(),
    sgValue<ShipGun, &ShipGun::burstWaitTime>(),
    sgValue<ShipGun, &ShipGun::burstState>(),
});
constexpr auto gunLayout = sgLayoutOf(gunFields);
// This is the stride of the gun chunk: gun g starts at 4 + 136 * g, after the leading count.
// Writer, reader and fix-up pass all take it from gunLayout.end.
static_assert(gunLayout.end == 136, "a gun: 132 bytes and the target of its beam");

// Holds the scalar part of a research link. A master's slaves follow in a list chunk, and the
// slave's own list node is not saved at all: sgShipFix fills it again when it appends the slave to
// its master's list.
constexpr auto linkFields = std::to_array<SgField<ResearchLink>>({
    sgValue<ResearchLink, &ResearchLink::linkFlags>(),
    sgPointer<ResearchLink, &ResearchLink::master>(SgSlot::Object),
    sgValue<ResearchLink, &ResearchLink::relativePosition>(),
    sgValue<ResearchLink, &ResearchLink::relativeRotation>(),
});
constexpr auto linkLayout = sgLayoutOf(linkFields);
constexpr int32_t SG_LINK_BYTES = 68;
// The link's chunk is longer than its fields may need. sgImageChunkWrite clears all SG_LINK_BYTES
// first, so the tail is written as zeros.
static_assert(linkLayout.end <= uint32_t(SG_LINK_BYTES));

// The single-player hyperspace record: 72 bytes of 32-bit fields.
constexpr int32_t SG_HYPERSPACE_BYTES = 72;
// The word of the hyperspace record that names the window effect.
constexpr uint32_t SG_HYPERSPACE_EFFECT_WORD = 28;
// Its transit step (0, 1, 2, 4, 6 or 7) and window state (0 to 7).
constexpr int32_t SG_HYPERSPACE_TRANSIT_WORD = 32;
constexpr int32_t SG_HYPERSPACE_WINDOW_WORD = 64;

// Both words drive state machines, so they are checked before the record is copied into a ship.
// They are compared as unsigned, which lets the single upper bound also catch negative values: -1
// reads as 4294967295 and fails. Transit steps 3 and 5 do not exist and are refused although they
// are below 7.
bool sgHyperspaceRecordValid(const uint8_t* record)
{
    const uint32_t transit = lebytesU32(record + SG_HYPERSPACE_TRANSIT_WORD);
    const uint32_t window = lebytesU32(record + SG_HYPERSPACE_WINDOW_WORD);
    return transit <= 7 && transit != 3 && transit != 5 && window <= 7;
}

// Ship-type data of the types built so far.
constexpr auto circleFields = std::to_array<SgField<LightCorvetteData>>({
    sgValue<LightCorvetteData, &LightCorvetteData::circle>(),
});
constexpr auto raceCircleFields = std::to_array<SgField<RaceCircleData>>({
    sgValue<RaceCircleData, &RaceCircleData::circle>(),
});
constexpr auto p1MissileCorvetteFields = std::to_array<SgField<P1MissileCorvetteData>>({
    sgValue<P1MissileCorvetteData, &P1MissileCorvetteData::circle>(),
    sgValue<P1MissileCorvetteData, &P1MissileCorvetteData::lastRegenTime>(),
    sgValue<P1MissileCorvetteData, &P1MissileCorvetteData::lastVolleyTime>(),
    sgValue<P1MissileCorvetteData, &P1MissileCorvetteData::lastSpecialTime>(),
    sgValue<P1MissileCorvetteData, &P1MissileCorvetteData::volleyIndex>(),
});
constexpr auto p2MultiBeamFrigateFields = std::to_array<SgField<P2MultiBeamFrigateData>>({
    sgValue<P2MultiBeamFrigateData, &P2MultiBeamFrigateData::lastAttackTime>(),
    sgValue<P2MultiBeamFrigateData, &P2MultiBeamFrigateData::spare>(),
});
constexpr auto heavyFields = std::to_array<SgField<HeavyCorvetteData>>({
    sgValue<HeavyCorvetteData, &HeavyCorvetteData::circle>(),
    sgValue<HeavyCorvetteData, &HeavyCorvetteData::burstState>(),
    sgValue<HeavyCorvetteData, &HeavyCorvetteData::burstCooling>(),
    sgValue<HeavyCorvetteData, &HeavyCorvetteData::burstPoint>(),
    sgValue<HeavyCorvetteData, &HeavyCorvetteData::chargeElapsed>(),
    sgValue<HeavyCorvetteData, &HeavyCorvetteData::burstCoolDownLeft>(),
    sgValue<HeavyCorvetteData, &HeavyCorvetteData::burstFlightTime>(),
    sgValue<HeavyCorvetteData, &HeavyCorvetteData::burstSpare>(),
});
// The formation is saved by the same numbering as a mine's group, so a minelayer that is half-way
// through a wall can find the formation its mines belong to after a load.
int32_t minelayerFormationPut(const MinelayerCorvetteData& d)
{
    return sgMineFormationToIndex(d.formation);
}
void minelayerFormationGet(MinelayerCorvetteData& d, int32_t word)
{
    d.formation = static_cast<MineFormation*>(sgIndexToMineFormation(word));
}
constexpr auto minelayerFields = std::to_array<SgField<MinelayerCorvetteData>>({
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::circle>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::wallState>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::flyAwayPoint>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::dropTimer>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::mineInFormation>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::nextMinePos>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::stepUp>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::stepRight>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::stepLeft>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::stepDown>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::dropOffset>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::minesLaid>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::legLength>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::legCount>(),
    sgCustom<MinelayerCorvetteData, &MinelayerCorvetteData::formation>(minelayerFormationPut, minelayerFormationGet),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::slotX>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::slotY>(),
    sgValue<MinelayerCorvetteData, &MinelayerCorvetteData::lastRegenTime>(),
});
constexpr auto miningFields = std::to_array<SgField<MiningBaseData>>({
    sgValue<MiningBaseData, &MiningBaseData::miningBaseDying>(),
});

// Fields of records that hold a list of object pointers, or a record of
// their own: element K of a pointer array, a field of the big hosts' prize
// list and retrofit queue, and the join of two tables.
template <typename D, typename P, P* (*Slot)(D&, size_t), size_t K> constexpr SgField<D> sgObjectAt()
{
    // Builds by hand what sgPointer builds for a plain member, because a pointer to member can't
    // name one element of an array. Slot returns the address of element K, and the get and set
    // functions work through it. An array of Ship* narrows the accepted kinds to ships, so an
    // index that names something else can't end up behind a Ship pointer.
    return SgField<D>{SgSlot::Object,
                      4,
                      4,
                      -1,
                      nullptr,
                      nullptr,
                      [](const D& d) { return static_cast<void*>(Slot(const_cast<D&>(d), K)[0]); },
                      [](D& d, void* p) { Slot(d, K)[0] = static_cast<P>(p); },
                      std::is_same_v<P, Ship*> ? SG_KIND_SHIP : SG_KIND_ANY & ~(1u << 7),
                      nullptr,
                      nullptr,
                      [](const D& d) {
                          // The element's native offset is measured on the record it is given, so
                          // that sgTableCoverage can check array elements one at a time like other
                          // fields.
                          return size_t(reinterpret_cast<const char*>(Slot(const_cast<D&>(d), K)) -
                                        reinterpret_cast<const char*>(&d));
                      },
                      sizeof(P)};
}
// Expands the index sequence into one table entry per array element, in rising order. A sequence
// of 0, 1, 2 gives three entries, which take three consecutive 4-byte slots in the image.
template <typename D, typename P, P* (*Slot)(D&, size_t), size_t... K>
constexpr auto sgObjectsAt(std::index_sequence<K...>)
{
    return std::array<SgField<D>, sizeof...(K)>{sgObjectAt<D, P, Slot, K>()...};
}
// Makes a value entry for a member of the nested host record, which a pointer to member of D can't
// reach in one step. It works for any D with a HostPrizes member named host, so carrier and
// mothership share one description of that record.
template <typename D, auto M> constexpr SgField<D> sgHostValue()
{
    using T = std::remove_cvref_t<decltype(std::declval<HostPrizes&>().*M)>;
    return SgField<D>{SgSlot::Value,
                      SgCodec<T>::bytes,
                      SgCodec<T>::align,
                      -1,
                      [](const D& d, uint8_t* o) { SgCodec<T>::put(d.host.*M, o); },
                      [](D& d, const uint8_t* i) { SgCodec<T>::get(d.host.*M, i); },
                      nullptr,
                      nullptr,
                      0,
                      nullptr,
                      nullptr,
                      [](const D& d) {
                          return size_t(reinterpret_cast<const char*>(&(d.host.*M)) - reinterpret_cast<const char*>(&d));
                      },
                      sizeof(T)};
}
// Puts the entries of b behind those of a. The order counts, since image offsets follow from it:
// joining tables of 1 and 2 entries gives a's at 0 and b's at 1 and 2, and swapping the arguments
// would change the saved format.
template <typename R, size_t A, size_t B>
constexpr std::array<SgField<R>, A + B> sgJoin(const std::array<SgField<R>, A>& a, const std::array<SgField<R>, B>& b)
{
    // The joined table starts value-initialised because a constexpr function has to give its array
    // a value before filling it entry by entry.
    std::array<SgField<R>, A + B> joined{};
    for (size_t k = 0; k < A; ++k) {
        joined[k] = a[k];
    }
    for (size_t k = 0; k < B; ++k) {
        joined[A + k] = b[k];
    }
    return joined;
}

// Address of one prize slot, in the form sgObjectAt wants for its Slot parameter. The prizes are
// general object pointers, not ships, so their entries get the wider set of accepted kinds.
template <typename D> UnivObject** hostPrizeSlot(D& d, size_t k)
{
    return &d.host.prizes[k];
}
// One object index for each of the HOST_PRIZE_SLOTS entries, empty ones included, so the number of
// prizes held does not alter the image's length.
template <typename D> constexpr auto hostPrizeFields()
{
    return sgObjectsAt<D, UnivObject*, hostPrizeSlot<D>>(std::make_index_sequence<HOST_PRIZE_SLOTS>());
}
// The part of the host record behind the prize list: the receiving state and the retrofit queue.
// The states and counts read through these entries are checked afterwards by hostPrizesValid, by
// way of carrierValid and mothershipValid.
template <typename D> constexpr auto hostQueueFields()
{
    return std::to_array<SgField<D>>({
        sgHostValue<D, &HostPrizes::receiveState>(),
        sgHostValue<D, &HostPrizes::prizeDockPoint>(),
        sgHostValue<D, &HostPrizes::retrofitCount>(),
        sgHostValue<D, &HostPrizes::retrofitType>(),
        sgHostValue<D, &HostPrizes::retrofitRace>(),
        sgHostValue<D, &HostPrizes::retrofitTime>(),
        sgHostValue<D, &HostPrizes::retrofitColour>(),
    });
}
// Joined in the order spare word, prizes, queue. The prize and queue parts come from the same
// functions as the mothership's, so a change to either function alters the saved format of both
// types.
constexpr auto carrierFields = sgJoin(sgJoin(std::to_array<SgField<CarrierData>>({
                                                 sgValue<CarrierData, &CarrierData::hostSpare>(),
                                             }),
                                             hostPrizeFields<CarrierData>()),
                                      hostQueueFields<CarrierData>());
// Differs from the carrier in two places: the door's user stands between the spare word and the
// prizes, and the door's busy counter closes the record. The prizes therefore begin 4 bytes later
// than in a carrier's image.
constexpr auto mothershipFields =
    sgJoin(sgJoin(sgJoin(std::to_array<SgField<MothershipData>>({
                             sgValue<MothershipData, &MothershipData::hostSpare>(),
                             sgPointer<MothershipData, &MothershipData::doorUser>(SgSlot::Object),
                         }),
                         hostPrizeFields<MothershipData>()),
                  hostQueueFields<MothershipData>()),
           std::to_array<SgField<MothershipData>>({
               sgValue<MothershipData, &MothershipData::doorBusyTicks>(),
           }));
constexpr auto missileDestroyerFields = std::to_array<SgField<MissileDestroyerData>>({
    sgValue<MissileDestroyerData, &MissileDestroyerData::lastRegenTime>(),
    sgValue<MissileDestroyerData, &MissileDestroyerData::lastVolleyShot>(),
    sgValue<MissileDestroyerData, &MissileDestroyerData::lastVolleyTime>(),
    sgValue<MissileDestroyerData, &MissileDestroyerData::volleyIndex>(),
    sgValue<MissileDestroyerData, &MissileDestroyerData::volleyState>(),
});
Ship** droneSlot(DDDFrigateData& d, size_t k)
{
    return &d.drones[k];
}
// The drones are listed as Ship pointers, so in the fix-up pass their indices are accepted for
// ships alone. Every slot is saved, empty ones too, which keeps a drone at its place in the array.
constexpr auto dddFrigateFields =
    sgJoin(std::to_array<SgField<DDDFrigateData>>({
               sgValue<DDDFrigateData, &DDDFrigateData::droneState>(),
               sgValue<DDDFrigateData, &DDDFrigateData::lastDroneTime>(),
           }),
           sgObjectsAt<DDDFrigateData, Ship*, droneSlot>(std::make_index_sequence<DDDF_DRONE_SLOTS>()));
constexpr auto probeFields = std::to_array<SgField<ProbeData>>({
    sgValue<ProbeData, &ProbeData::dispatched>(),
    sgValue<ProbeData, &ProbeData::dispatchTime>(),
});
constexpr auto sensorFields = std::to_array<SgField<ProximitySensorData>>({
    sgValue<ProximitySensorData, &ProximitySensorData::sensorState>(),
    sgValue<ProximitySensorData, &ProximitySensorData::spare>(),
    sgValue<ProximitySensorData, &ProximitySensorData::blinkTimer>(),
    sgValue<ProximitySensorData, &ProximitySensorData::sensorMarked>(),
});
constexpr auto droneFields = std::to_array<SgField<DroneData>>({
    sgValue<DroneData, &DroneData::droneNumber>(),
    sgValue<DroneData, &DroneData::droneDockState>(),
});

// Values read back that index a table or drive a state machine.
bool carrierValid(const CarrierData& d)
{
    // The nested host record checks itself. Carrier and mothership need separate wrappers because
    // typeDataOf takes a function of the exact record type.
    return hostPrizesValid(&d.host);
}
bool mothershipValid(const MothershipData& d)
{
    return hostPrizesValid(&d.host);
}
bool missileDestroyerValid(const MissileDestroyerData& d)
{
    // Two states are known here. Any other value would leave the volley code in a state it has no
    // case for, so it refuses the file.
    return d.volleyState == MISSILE_VOLLEY_IDLE || d.volleyState == MISSILE_VOLLEY_FIRING;
}
bool dddFrigateValid(const DDDFrigateData& d)
{
    // Half-open range: 0 is the first state and DDDF_STATES itself is already refused.
    return d.droneState >= 0 && d.droneState < DDDF_STATES;
}
bool sensorValid(const ProximitySensorData& d)
{
    // Relies on the sensor states being numbered in sequence from SENSOR_NEW to
    // SENSOR_CONTACT_HELD. A state added outside that span would make saves that hold it refuse to
    // load.
    return d.sensorState >= SENSOR_NEW && d.sensorState <= SENSOR_CONTACT_HELD;
}
bool salvagerValid(const SalCapData& d)
{
    return salCapStateKnown(d.salCapState);
}
bool researchValid(const ResearchShipData& d)
{
    // Same kind of test as for the sensor: the rotation states must stay a contiguous run with
    // RESEARCH_FORMING first and RESEARCH_SLOWING_FAST last.
    return d.rotateState >= RESEARCH_FORMING && d.rotateState <= RESEARCH_SLOWING_FAST;
}
bool droneValid(const DroneData& d)
{
    // The drone's number is held below DDDF_DRONE_SLOTS, the size the frigate's drone table is
    // built with, so it can serve as an index there. The docking state is checked along with it,
    // against its own count.
    return d.droneNumber >= 0 && d.droneNumber < DDDF_DRONE_SLOTS && d.droneDockState >= 0 &&
           d.droneDockState < DRONE_DOCK_STATES;
}
// The repair target is an object index and accepts any kind its pointer type allows; the
// surrounding values are plain and have no range check of their own.
constexpr auto repairCorvetteFields = std::to_array<SgField<RepairCorvetteData>>({
    sgValue<RepairCorvetteData, &RepairCorvetteData::circle>(),
    sgValue<RepairCorvetteData, &RepairCorvetteData::repairDockState>(),
    sgPointer<RepairCorvetteData, &RepairCorvetteData::repairTarget>(SgSlot::Object),
    sgValue<RepairCorvetteData, &RepairCorvetteData::repairDockTimer>(),
});
constexpr auto collectorFields = std::to_array<SgField<ResourceCollectorData>>({
    sgValue<ResourceCollectorData, &ResourceCollectorData::reserved>(),
});
// The listed ships follow the record in chunks of their own.
constexpr auto cloakGeneratorFields = std::to_array<SgField<CloakGeneratorData>>({
    sgValue<CloakGeneratorData, &CloakGeneratorData::cloakOn>(),
    sgValue<CloakGeneratorData, &CloakGeneratorData::charge>(),
    sgValue<CloakGeneratorData, &CloakGeneratorData::lowChargeWarned>(),
});
// The held ships follow the record in chunks of their own.
constexpr auto gravWellFields = std::to_array<SgField<GravWellGeneratorData>>({
    sgValue<GravWellGeneratorData, &GravWellGeneratorData::fieldOn>(),
    sgValue<GravWellGeneratorData, &GravWellGeneratorData::spare0>(),
    sgValue<GravWellGeneratorData, &GravWellGeneratorData::timeOn>(),
    sgValue<GravWellGeneratorData, &GravWellGeneratorData::spare1>(),
    sgValue<GravWellGeneratorData, &GravWellGeneratorData::spare2>(),
    sgValue<GravWellGeneratorData, &GravWellGeneratorData::spent>(),
    sgPointer<GravWellGeneratorData, &GravWellGeneratorData::fieldEffect>(SgSlot::Zero),
});
// The target records follow the record in chunks of their own.
constexpr auto defenseFighterFields = std::to_array<SgField<DefenseFighterData>>({
    sgValue<DefenseFighterData, &DefenseFighterData::rollReady>(),
    sgValue<DefenseFighterData, &DefenseFighterData::rollTimer>(),
});
// Carries three links to other objects: the prize being taken, the host it goes to and the last
// released prize. They stay null through the first pass and become pointers in the fix-up pass,
// when every object exists. The state word is checked by salvagerValid right after the values are
// read.
constexpr auto salvagerFields = std::to_array<SgField<SalCapData>>({
    sgValue<SalCapData, &SalCapData::circling>(),
    sgValue<SalCapData, &SalCapData::salCapState>(),
    sgPointer<SalCapData, &SalCapData::prize>(SgSlot::Object),
    sgPointer<SalCapData, &SalCapData::host>(SgSlot::Object),
    sgValue<SalCapData, &SalCapData::hostDockPoint>(),
    sgValue<SalCapData, &SalCapData::salvagePoint>(),
    sgValue<SalCapData, &SalCapData::techFlags>(),
    sgValue<SalCapData, &SalCapData::techTime>(),
    sgValue<SalCapData, &SalCapData::beamOn>(),
    sgValue<SalCapData, &SalCapData::noPrizeCollision>(),
    sgValue<SalCapData, &SalCapData::releaseTime>(),
    sgValue<SalCapData, &SalCapData::joinHostParade>(),
    sgPointer<SalCapData, &SalCapData::releasedPrize>(SgSlot::Object),
});
// The dock target and the partner are object indices; the rest are values. The rotation state
// among them is checked by researchValid before the ship is accepted.
constexpr auto researchFields = std::to_array<SgField<ResearchShipData>>({
    sgValue<ResearchShipData, &ResearchShipData::redock>(),
    sgValue<ResearchShipData, &ResearchShipData::redockPhase>(),
    sgValue<ResearchShipData, &ResearchShipData::pairMoving>(),
    sgValue<ResearchShipData, &ResearchShipData::lowerRow>(),
    sgValue<ResearchShipData, &ResearchShipData::dockingUnderway>(),
    sgValue<ResearchShipData, &ResearchShipData::stationAnchor>(),
    sgValue<ResearchShipData, &ResearchShipData::rotateState>(),
    sgValue<ResearchShipData, &ResearchShipData::spin>(),
    sgPointer<ResearchShipData, &ResearchShipData::dockTarget>(SgSlot::Object),
    sgPointer<ResearchShipData, &ResearchShipData::partner>(SgSlot::Object),
    sgValue<ResearchShipData, &ResearchShipData::started>(),
    sgValue<ResearchShipData, &ResearchShipData::linkOrder>(),
    sgValue<ResearchShipData, &ResearchShipData::centre>(),
    sgValue<ResearchShipData, &ResearchShipData::radius>(),
});

// Describes the same record as the FighterData codec and yields the same offsets: 0, 4, 8, 20 and
// 22, 24 bytes in all. This table serves ships whose type data is the bare record, the codec those
// that embed it, so the two need to be changed together.
constexpr auto fighterFields = std::to_array<SgField<FighterData>>({
    sgValue<FighterData, &FighterData::lastFireTime>(),
    sgValue<FighterData, &FighterData::attackStartTime>(),
    sgValue<FighterData, &FighterData::breakPoint>(),
    sgValue<FighterData, &FighterData::aipChosen>(),
    sgValue<FighterData, &FighterData::gunIndex>(),
});
// The embedded fighter record goes in as one value through its codec and takes bytes 0 to 23; the
// bomber's own fields follow from 24.
constexpr auto bomberFields = std::to_array<SgField<AttackBomberData>>({
    sgValue<AttackBomberData, &AttackBomberData::fighter>(),
    sgValue<AttackBomberData, &AttackBomberData::orbitOffset>(),
    sgValue<AttackBomberData, &AttackBomberData::orbitBase>(),
    sgValue<AttackBomberData, &AttackBomberData::orbitAngle>(),
    sgValue<AttackBomberData, &AttackBomberData::bombDelay>(),
});
constexpr auto cloakedFields = std::to_array<SgField<CloakedFighterData>>({
    sgValue<CloakedFighterData, &CloakedFighterData::fighter>(),
    sgValue<CloakedFighterData, &CloakedFighterData::visibility>(),
    sgValue<CloakedFighterData, &CloakedFighterData::lowFuelWarned>(),
    sgValue<CloakedFighterData, &CloakedFighterData::recloakPending>(),
    sgValue<CloakedFighterData, &CloakedFighterData::recloakTime>(),
});

// One type-data record: its image through its table.
struct TypeData {
    // Length of the image in the file. 0 marks a ship type without type data, and then the other
    // members are not used.
    uint32_t bytes;
    // Size of the record in memory. Writer and reader compare it with the ship's typeDataSize
    // before they touch the data, so a ship whose block is smaller is left alone.
    size_t nativeBytes;
    void (*put)(const void* data, uint8_t* image);
    // Called twice on the same image: with fix false while the ship is read, for the values, and
    // with fix true once all objects exist, for the pointers.
    void (*get)(void* data, const uint8_t* image, bool fix);
};

// The largest type-data image (a big host's prize list and retrofit queue).
constexpr uint32_t SG_TYPE_DATA_MAX = 768;

// Valid (when given) checks the values read back; a record it refuses
// refuses the file.
template <typename D, const auto& table, bool (*Valid)(const D&) = nullptr> TypeData typeDataOf()
{
    // A static constant of the instantiation, so the lambdas below can use it without capturing.
    // Captureless lambdas convert to the plain function pointers that TypeData stores.
    static constexpr auto layout = sgLayoutOf(table);
    // The writer builds type data in a buffer of SG_TYPE_DATA_MAX bytes. A table that outgrows it
    // is stopped here at compile time, before it could overrun that buffer.
    static_assert(layout.fits && layout.end <= SG_TYPE_DATA_MAX);
    return {layout.end, sizeof(D),
            [](const void* data, uint8_t* image) {
                // The caller must have zeroed the image, because the puts leave alignment gaps
                // untouched. Custom slots need no extra step: sgImagePointersPut calls their
                // functions along with the object indices.
                const D& d = *static_cast<const D*>(data);
                sgImageValuesPut(table, layout, d, image);
                sgImagePointersPut(table, layout, d, image);
            },
            [](void* data, const uint8_t* image, bool fix) {
                D& d = *static_cast<D*>(data);
                // The two passes can't be merged. An index may name an object that stands later in
                // the file, which has no address yet when this ship is read.
                if (fix) {
                    sgImagePointersGet(table, layout, d, image);
                    return;
                }
                sgImageValuesGet(table, layout, d, image);
                // Types without a check compile to nothing here. The check runs after the value
                // pass, while the pointer fields still hold what ship creation gave them, so a
                // Valid function may look at values but not at links to other objects.
                if constexpr (Valid != nullptr) {
                    if (!Valid(d)) {
                        debugPrintf("\nSaved game: a ship's type data hold a state or count out of range");
                        sgReadRefuse();
                    }
                }
            }};
}

// The type data record of a ship type (bytes 0: the type keeps none).
TypeData typeDataFor(int32_t shipType)
{
    // Types that share a record share a case, such as the three swarmer and standard corvette
    // types that keep just an attack circle. A new type with data needs a case here, or its data
    // is not saved; sgObjectTablesCheck reports a type whose record size differs from the one
    // given here.
    switch (shipType) {
    case HeavyInterceptor:
    case LightInterceptor:
    case P1Fighter:
    case TargetDrone: return typeDataOf<FighterData, fighterFields>();
    case AttackBomber: return typeDataOf<AttackBomberData, bomberFields>();
    case CloakedFighter: return typeDataOf<CloakedFighterData, cloakedFields>();
    case LightCorvette:
    case MultiGunCorvette: return typeDataOf<LightCorvetteData, circleFields>();
    case HeavyCorvette: return typeDataOf<HeavyCorvetteData, heavyFields>();
    case P1StandardCorvette:
    case P2AdvanceSwarmer:
    case P2Swarmer: return typeDataOf<RaceCircleData, raceCircleFields>();
    case P1MissileCorvette: return typeDataOf<P1MissileCorvetteData, p1MissileCorvetteFields>();
    case P2MultiBeamFrigate: return typeDataOf<P2MultiBeamFrigateData, p2MultiBeamFrigateFields>();
    case MinelayerCorvette: return typeDataOf<MinelayerCorvetteData, minelayerFields>();
    case MiningBase: return typeDataOf<MiningBaseData, miningFields>();
    case Mothership: return typeDataOf<MothershipData, mothershipFields, mothershipValid>();
    case Carrier: return typeDataOf<CarrierData, carrierFields, carrierValid>();
    case MissileDestroyer: return typeDataOf<MissileDestroyerData, missileDestroyerFields, missileDestroyerValid>();
    case DDDFrigate: return typeDataOf<DDDFrigateData, dddFrigateFields, dddFrigateValid>();
    case Drone: return typeDataOf<DroneData, droneFields, droneValid>();
    case Probe: return typeDataOf<ProbeData, probeFields>();
    case ProximitySensor: return typeDataOf<ProximitySensorData, sensorFields, sensorValid>();
    case ResearchShip: return typeDataOf<ResearchShipData, researchFields, researchValid>();
    case GravWellGenerator: return typeDataOf<GravWellGeneratorData, gravWellFields>();
    case CloakGenerator: return typeDataOf<CloakGeneratorData, cloakGeneratorFields>();
    case RepairCorvette: return typeDataOf<RepairCorvetteData, repairCorvetteFields>();
    case ResourceCollector: return typeDataOf<ResourceCollectorData, collectorFields>();
    case DefenseFighter: return typeDataOf<DefenseFighterData, defenseFighterFields>();
    case SalCapCorvette:
    case JunkYardDawg: return typeDataOf<SalCapData, salvagerFields, salvagerValid>();
    // Zero bytes tell both sgShipWrite and sgShipRead that no type-data chunk belongs to this
    // ship.
    default: return {0, 0, nullptr, nullptr};
    }
}

// ---- the images a load keeps for the fix-up pass -------------------------------

struct ObjImages {
    // This and the pointers below refer to chunk data as sgChunkRead returned it; nothing is
    // copied. The loaded file must therefore stay in memory until the fix-up pass has run. A null
    // pointer means the object had no such chunk, and sgShipFix skips that part.
    const uint8_t* record;
    const uint8_t* attach;
    // Count and indices go together: the fix-up loop takes its length from gunTargetCount, which
    // is the count the target block was allocated with.
    const uint8_t* gunTargets;  // count values
    int32_t gunTargetCount;
    const uint8_t* link;
    const uint8_t* slaves;
    int32_t slaveCount;
    // Points past the chunk's leading count, at the first gun's image, so gun g is at 136 * g.
    const uint8_t* guns;        // numGuns gun images
    const uint8_t* inside;
    int32_t insideCount;
    const uint8_t* typeData;
};
// Per load: one entry per object of the table.
ObjImages* objImages = nullptr;
// Number of entries allocated, not the number in use. It has to be reset together with objImages,
// since imagesOf relies on it to decide whether there is room.
int32_t objImagesCapacity = 0;

// Returns the entry of an object, growing the array when needed: index 0 makes room for 64, index
// 64 for 128, index 128 for 256. Growing may move the array, so a reference from an earlier call
// must not be kept across a call with a higher index.
ObjImages& imagesOf(int32_t index)
{
    if (index >= objImagesCapacity) {
        const int32_t capacity = index < 64 ? 64 : index * 2;
        objImages = static_cast<ObjImages*>(memResize(objImages, size_t(capacity) * sizeof(ObjImages), 0));
        // Only the new part is cleared. Entries already in use keep the image pointers gathered so
        // far.
        std::memset(static_cast<void*>(objImages + objImagesCapacity), 0,
                    size_t(capacity - objImagesCapacity) * sizeof(ObjImages));
        objImagesCapacity = capacity;
    }
    return objImages[index];
}

// ---- helpers -----------------------------------------------------------------

// Room of a self-sized block as read: the largest block any procedure keeps.
constexpr int32_t SG_SELF_SIZED_MAX = 256;

// A record image of the layout into a zeroed buffer.

// The 32-bit words of a self-sized block (its first word its size).
void selfSizedWrite(const void* block)
{
    // The block's type is not known here; its first word is its size in bytes and decides how much
    // is copied. memcpy is used because the block arrives as an untyped pointer.
    int32_t size;
    std::memcpy(&size, block, 4);
    uint8_t image[SG_SELF_SIZED_MAX];
    if (size < 4 || size > SG_SELF_SIZED_MAX || size % 4 != 0) {
        sgChunkWrite(SG_SELF_SIZED, nullptr, 0);
        return;
    }
    // Copied word by word rather than as a whole, so the file is little-endian whatever the
    // machine's own order. This works because these blocks consist of 32-bit words.
    for (int32_t at = 0; at < size; at += 4) {
        uint32_t word;
        std::memcpy(&word, static_cast<const uint8_t*>(block) + at, 4);
        sgPutU32(image + at, word);
    }
    sgChunkWrite(SG_SELF_SIZED, image, size);
}

// A self-sized block read back into a block of SG_SELF_SIZED_MAX bytes (the
// largest any procedure keeps), so that a block shorter than its procedure
// expects reads as zeros beyond its end; null when refused.
void* selfSizedRead()
{
    int32_t size;
    const uint8_t* data = sgChunkRead(SG_SELF_SIZED, 4, SG_SELF_SIZED_MAX, &size);
    // The length is held twice, as the chunk's size and as the block's first word, and the two
    // must agree: a chunk of 40 bytes has to begin with 40. A size that is not a multiple of 4 is
    // refused as well, because the copy below moves whole words.
    if (data == nullptr || size % 4 != 0 || int32_t(lebytesU32(data)) != size) {
        sgReadRefuse();
        return nullptr;
    }
    auto* block = static_cast<uint8_t*>(memAlloc(SG_SELF_SIZED_MAX, 0));
    std::memset(block, 0, SG_SELF_SIZED_MAX);
    for (int32_t at = 0; at < size; at += 4) {
        const uint32_t word = lebytesU32(data + at);
        // The first word is copied with the rest, so the block still names its saved size even
        // though more room was allocated, and a later save writes the same length again.
        std::memcpy(block + at, &word, 4);
    }
    return block;
}

void objectIndicesWrite(int32_t type, int32_t count, UnivObject* const* objects)
{
    // The extra 4 bytes keep the request above zero for an empty list. Three objects take 16 bytes
    // here, of which 12 are written to the chunk.
    auto* values = static_cast<int32_t*>(memAlloc(size_t(count) * 4 + 4, 0));
    for (int32_t i = 0; i < count; ++i) {
        values[i] = sgObjToIndex(objects[i]);
    }
    sgIndexArrayWrite(type, values, count);
    memRelease(values);
}

// Tells whether the set-up loaded the statics of a saved object's type. The null test comes first,
// because callers pass null when the type number is out of range. The cast requires the statics to
// begin with the common ObjStatics part.
bool statsLoaded(const void* statics)
{
    return statics != nullptr && (static_cast<const ObjStatics*>(statics)->loadFlags & STATICS_LOADED) != 0;
}

// ---- writing -------------------------------------------------------------------

void attachWrite(const void* attach)
{
    // Sized by the assertion on attachLayout.end; the same number is passed as the chunk's length.
    uint8_t image[52];
    sgImageChunkWrite(SG_BLOCK, attachFields, attachLayout, *static_cast<const ShipAttachment*>(attach), image, 52);
}

void salvageWrite(const SalvageStatus* status)
{
    const int32_t n = status->numSalvagePoints;
    const auto* table = static_cast<const ShipStatics*>(nullptr);
    (void)table;
    // Three header words, then 8 bytes per point: busy at 12 + 8 * i and the point's number at 16
    // + 8 * i. Two points give 28 bytes, with the second entry at 20 and 24.
    auto* image = static_cast<uint8_t*>(memAlloc(12 + size_t(n) * 8, 0));
    sgPutU32(image, uint32_t(n));
    sgPutU32(image + 4, uint32_t(status->numSalvagePointsFree));
    sgPutU32(image + 8, uint32_t(status->numNeededForSalvage));
    for (int32_t i = 0; i < n; ++i) {
        sgPutU32(image + 12 + 8 * i, uint32_t(status->points[i].busy));
        // The point of entry i is entry i of the statics' table, as made.
        sgPutU32(image + 16 + 8 * i, status->points[i].point != nullptr ? uint32_t(i) : 0xFFFFFFFFu);
    }
    sgChunkWrite(SG_SALVAGE_STATUS, image, 12 + 8 * n);
    memRelease(image);
}

// Writes the record and then its dependent chunks. The stream has no directory, so sgShipRead has
// to take the chunks in exactly this order and decide from the record's marks which ones to
// expect. A block added here needs the same step at the same place in the reader. The launch
// candidates have a mark but no chunk; the fix-up pass works them out afresh.
void sgShipWrite(Ship* ship)
{
    static uint8_t image[SG_SHIP_BYTES];
    // The buffer is static and still holds the ship written before. Without the clearing, gaps
    // between fields and the tail up to 1132 bytes would carry that ship's data.
    std::memset(image, 0, sizeof image);
    sgImageValuesPut(shipFields, shipLayout, *ship, image);
    // Fills the pointer slots beside the values. The next step overwrites the flags word in the
    // image alone and leaves the running ship's flags as they are. It finds the word as at[2], the
    // third entry of SG_HEAD_FIELDS, so an entry inserted ahead of flags in that macro would send
    // the write to another field.
    sgImagePointersPut(shipFields, shipLayout, *ship, image);
    // Ships keep no private statics here.
    sgPutU32(image + shipLayout.at[2], ship->flags & ~SOF_OwnStatics);
    sgChunkWrite(SG_SHIP, image, int32_t(SG_SHIP_BYTES));
    if (ship->attach != nullptr) {
        attachWrite(ship->attach);
    }
    if (ship->salvageStatus != nullptr) {
        salvageWrite(static_cast<const SalvageStatus*>(ship->salvageStatus));
    }
    if (ship->flightmanData != nullptr) {
        selfSizedWrite(ship->flightmanData);
    }
    if (ship->gunTargets != nullptr) {
        const auto* targets = static_cast<const ShipGunTargets*>(ship->gunTargets);
        // Targets are saved as object indices in their array order, empty places included, so that
        // each gun's entry comes back at the same position.
        objectIndicesWrite(SG_POINTER_ARRAY, targets->numTargets, targets->target);
    }
    if (ship->dockData != nullptr) {
        selfSizedWrite(ship->dockData);
    }
    if (ship->researchLink != nullptr) {
        const auto* link = static_cast<const ResearchLink*>(ship->researchLink);
        uint8_t linkImage[SG_LINK_BYTES];
        sgImageChunkWrite(SG_RESEARCH_LINK, linkFields, linkLayout, *link, linkImage, SG_LINK_BYTES);
        // The slave list is written for masters alone. The reader makes the same test on the flags
        // it has just read from the link chunk, so the flag and the list have to go together.
        if (link->linkFlags & RESEARCH_LINK_MASTER) {
            sgObjectListWrite(&link->slaves);
        }
    }
    if (ship->guns != nullptr) {
        const auto* set = static_cast<const ShipGunSet*>(ship->guns);
        // One chunk holds the whole set: a count and then 136 bytes per gun, so 3 guns take 4 + 3
        // * 136 = 412 bytes. The reader computes the same length from the guns the ship type was
        // made with.
        const size_t bytes = 4 + size_t(set->numGuns) * gunLayout.end;
        auto* guns = static_cast<uint8_t*>(memAlloc(bytes, 0));
        std::memset(guns, 0, bytes);
        sgPutU32(guns, uint32_t(set->numGuns));
        for (int32_t g = 0; g < set->numGuns; ++g) {
            uint8_t* at = guns + 4 + size_t(g) * gunLayout.end;
            sgImageValuesPut(gunFields, gunLayout, set->guns[g], at);
            sgImagePointersPut(gunFields, gunLayout, set->guns[g], at);
        }
        sgChunkWrite(SG_SHIP_GUNS, guns, int32_t(bytes));
        memRelease(guns);
    }
    if (ship->dockStatus != nullptr) {
        const auto* status = static_cast<const DockStatus*>(ship->dockStatus);
        const int32_t n = status->numDockPoints;
        auto* dock = static_cast<uint8_t*>(memAlloc(8 + size_t(n) * 8, 0));
        // Here the busy count comes first and the number of points second, the reverse of the
        // salvage chunk, which starts with its number of points. The entries are reversed too:
        // point number first, then users.
        sgPutU32(dock, uint32_t(status->busyCount));
        sgPutU32(dock + 4, uint32_t(n));
        for (int32_t i = 0; i < n; ++i) {
            // A point still attached is saved as its own position i, and a detached one as -1. The
            // reader accepts no other value, since the points are laid out in the order of the
            // statics.
            sgPutU32(dock + 8 + 8 * i, status->points[i].point != nullptr ? uint32_t(i) : 0xFFFFFFFFu);
            sgPutU32(dock + 12 + 8 * i, uint32_t(status->points[i].users));
        }
        sgChunkWrite(SG_DOCK_STATUS, dock, 8 + 8 * n);
        memRelease(dock);
    }
    if (ship->shipsInside != nullptr) {
        const auto* inside = static_cast<const ShipsInside*>(ship->shipsInside);
        uint8_t head[4];
        sgPutU16(head, inside->fighters);
        sgPutU16(head + 2, inside->corvettes);
        sgChunkWrite(SG_SHIPS_INSIDE, head, 4);
        // The list follows its counts whenever the block exists, even when no ship is inside, and
        // the reader expects it unconditionally after the 4-byte head.
        sgObjectListWrite(&inside->ships);
    }
    if (ship->hyperspaceRecord != nullptr) {
        uint8_t record[SG_HYPERSPACE_BYTES];
        // The record is moved as 18 words of 32 bits, without a table of its fields. The copy lets
        // the effect word be cleared for the file while the running ship keeps its window.
        for (int32_t at = 0; at < SG_HYPERSPACE_BYTES; at += 4) {
            uint32_t word;
            std::memcpy(&word, static_cast<const uint8_t*>(ship->hyperspaceRecord) + at, 4);
            sgPutU32(record + at, word);
        }
        // The window effect is not kept; only the copy forgets it.
        sgPutU32(record + SG_HYPERSPACE_EFFECT_WORD, 0);
        sgChunkWrite(SG_HYPERSPACE_RECORD, record, SG_HYPERSPACE_BYTES);
    }
    const TypeData data = typeDataFor(ship->shipType);
    // The type-data slot in the record is written as 0, not as a mark, so this condition alone
    // decides whether a chunk follows. sgShipRead repeats it word for word; if the two differed,
    // the reader would take the next chunk for something else.
    if (data.bytes != 0 && ship->typeDataSize >= int32_t(data.nativeBytes)) {
        uint8_t typeImage[SG_TYPE_DATA_MAX];
        std::memset(typeImage, 0, sizeof typeImage);
        data.put(ship->typeData, typeImage);
        sgChunkWrite(SG_TYPE_DATA, typeImage, int32_t(data.bytes));
    }
    // Lists of the type's own follow its record.
    if (const auto saveExtra = univShipStaticsOf(ship)->custshipheader.saveExtra) {
        saveExtra(ship);
    }
    uint32_t animation[4];
    // A ship without a running animation writes nothing here, and no mark in its record says so.
    // The reader finds out by peeking at the type of the next chunk.
    if (univShipAnimationGet(ship, animation)) {
        uint8_t record[16];
        for (int k = 0; k < 4; ++k) {
            sgPutU32(record + 4 * k, animation[k]);
        }
        sgChunkWrite(SG_ANIMATION, record, 16);
    }
}

void sgBulletWrite(Bullet* bullet)
{
    uint8_t image[432];
    sgImageChunkWrite(SG_BULLET, bulletFields, bulletLayout, *bullet, image, bulletLayout.end);
}

// Serves three kinds with one image layout. The passed chunk type is what tells the reader which
// table of statics the resource type number refers to.
void resourceWrite(ResourceObject* resource, int32_t type)
{
    uint8_t image[388];
    sgImageChunkWrite(type, resourceFields, resourceLayout, *resource, image, resourceLayout.end);
}

void sgDerelictWrite(Derelict* derelict)
{
    // The buffer is larger than needed: derelictLayout.end, 476 bytes, is what goes into the
    // chunk.
    uint8_t image[556];
    sgImageChunkWrite(SG_DERELICT, derelictFields, derelictLayout, *derelict, image, derelictLayout.end);
    if (derelict->attach != nullptr) {
        attachWrite(derelict->attach);
    }
    if (derelict->salvageStatus != nullptr) {
        salvageWrite(static_cast<const SalvageStatus*>(derelict->salvageStatus));
    }
}

void sgMissileWrite(Missile* missile)
{
    uint8_t image[544];
    sgImageChunkWrite(SG_MISSILE, missileFields, missileLayout, *missile, image, missileLayout.end);
    if (missile->attach != nullptr) {
        attachWrite(missile->attach);
    }
}

// A cinematic's prop: a derelict of no universe type, drawn with statics
// its scene owns and releases with it.  The scene is not saved, so the prop
// is left out as well (a reader would have no statics to give it).
bool sgIsCinematicProp(const UnivObject* object)
{
    // The kind is tested before the cast, so other objects are not read as derelicts.
    // sgDerelictRead refuses type numbers from UNIV_DERELICT_TYPES upwards, so a prop that got
    // into the table would make the whole save unloadable.
    return object->objtype == OBJ_DerelictType &&
           static_cast<const Derelict*>(object)->derelictType >= UNIV_DERELICT_TYPES;
}

} // namespace

// Gives each object to be saved its index, so it must run before any writer that turns an object
// pointer into a number. The order is the universe list, with the ships inside a host right behind
// the first meeting with that host, then the minor objects. False means the save has to be given
// up, and the table is then filled in part.
bool sgObjTableFill()
{
    sgObjTableBegin();
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        // Dead objects, effects and cinematic props get no index. This agrees with sgObjectWrite,
        // which has no case for effects, and with the reader, which accepts no chunk for them.
        if (object->objtype == OBJ_EffectType || (object->flags & SOF_Dead) || sgIsCinematicProp(object)) {
            continue;
        }
        if (object->objtype == OBJ_GasType) {
            debugNonFatalPrint(__FILE__, __LINE__, "Saving Gas clouds not supported yet");
            return false;
        }
        // An object can be met more than once on this walk, for example in the main list and again
        // among the minor objects; adding it uniquely keeps one record and one index per object.
        sgObjTableAddUnique(object);
        if (object->objtype == OBJ_ShipType) {
            // Ships inside a host are in none of the world's lists, so they can be found through
            // their host alone. Without this walk they would be missing from the save while the
            // host's list still named them.
            const auto* inside = static_cast<const ShipsInside*>(static_cast<Ship*>(object)->shipsInside);
            for (ListNode* in = inside != nullptr ? inside->ships.head : nullptr; in != nullptr; in = in->next) {
                auto* ship = static_cast<UnivObject*>(in->object);
                if (!(ship->flags & SOF_Dead)) {
                    sgObjTableAddUnique(ship);
                }
            }
        }
    }
    for (ListNode* node = universe.minorObjects.head; node != nullptr; node = node->next) {
        auto* object = static_cast<UnivObject*>(node->object);
        if (!(object->flags & SOF_Dead)) {
            sgObjTableAddUnique(object);
        }
    }
    return true;
}

// A blob's index is its position in the universe's list. It must be settled before the objects are
// written, since every object's head holds the index of its blob.
void sgBlobTableFill()
{
    sgBlobTableInit();
    for (ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        sgBlobTableAdd(static_cast<Blob*>(node->object));
    }
}

// One object of the table: its kind's writer (the table never holds effects
// or gas clouds).
static void sgObjectWrite(UnivObject* object)
{
    switch (object->objtype) {
    case OBJ_ShipType: sgShipWrite(static_cast<Ship*>(object)); break;
    case OBJ_BulletType: sgBulletWrite(static_cast<Bullet*>(object)); break;
    case OBJ_AsteroidType: resourceWrite(static_cast<ResourceObject*>(object), SG_ASTEROID); break;
    case OBJ_NebulaType: resourceWrite(static_cast<ResourceObject*>(object), SG_NEBULA); break;
    case OBJ_DustType: resourceWrite(static_cast<ResourceObject*>(object), SG_DUSTCLOUD); break;
    case OBJ_DerelictType: sgDerelictWrite(static_cast<Derelict*>(object)); break;
    case OBJ_MissileType: sgMissileWrite(static_cast<Missile*>(object)); break;
    default: break;
    }
}

// The count goes first and the records follow in table order without numbers of their own. An
// object's index is thus its position in the file, which the reader restores by adding objects as
// they come.
void sgObjectsWrite()
{
    const int32_t count = sgObjTableCount();
    sgIntWrite(count);
    for (int32_t i = 0; i < count; ++i) {
        sgObjectWrite(sgObjTableAt(i));
    }
}

namespace {

// Blob lists in the order of their chunks: the ten category lists, then the
// members.
constexpr auto blobFields = std::to_array<SgField<Blob>>({
    sgValue<Blob, &Blob::node>(),
    sgValue<Blob, &Blob::subBlobs>(),
    sgValue<Blob, &Blob::centre>(),
    sgValue<Blob, &Blob::radius>(),
    sgValue<Blob, &Blob::volume>(),
    sgValue<Blob, &Blob::invVolume>(),
    sgValue<Blob, &Blob::mass>(),
    sgValue<Blob, &Blob::sortKey>(),
    sgValue<Blob, &Blob::sortDistance>(),
    sgValue<Blob, &Blob::resourceTotal>(),
    sgValue<Blob, &Blob::asteroidResources>(),
    sgValue<Blob, &Blob::cloudResources>(),
    sgValue<Blob, &Blob::dustCloudCount>(),
    sgValue<Blob, &Blob::asteroidCount>(),
    sgValue<Blob, &Blob::flags>(),
    sgValue<Blob, &Blob::enemyCapitalCount>(),
    sgValue<Blob, &Blob::enemyStrikeCount>(),
    sgValue<Blob, &Blob::enemyOtherCount>(),
    sgValue<Blob, &Blob::friendlyShipCount>(),
    sgValue<Blob, &Blob::shipMass>(),
    sgValue<Blob, &Blob::maxShipSize>(136),
    sgValue<Blob, &Blob::maxSmallShipRadius>(),
    sgValue<Blob, &Blob::maxBigShipRadius>(),
    sgValue<Blob, &Blob::maxBigObstacleRadius>(),
    sgValue<Blob, &Blob::maxSmallObstacleRadius>(),
    sgValue<Blob, &Blob::maxResourceSize>(),
    sgValue<Blob, &Blob::maxDerelictSize>(),
    sgValue<Blob, &Blob::capacities>(),
    sgValue<Blob, &Blob::membersCapacity>(),
    sgValue<Blob, &Blob::boundsLow>(),
    sgValue<Blob, &Blob::boundsHigh>(),
    sgValue<Blob, &Blob::sweepRank>(),
    sgValue<Blob, &Blob::rayReach>(),
});
// The table has no pointer entries, so a blob needs no pointer pass of its own; its lists are
// handled separately through the word at 252.
constexpr auto blobLayout = sgLayoutOf(blobFields);
constexpr uint32_t SG_BLOB_BYTES = 256;
static_assert(blobLayout.fits && blobLayout.end <= SG_BLOB_BYTES, "a blob fits in its 256 bytes");
// The image word that marks which lists follow: bit i list i, bit 10 the members.
constexpr uint32_t SG_BLOB_LISTS_WORD = 252;
// The word that tells which lists follow takes the last 4 bytes of the image, 252 to 255. A field
// reaching past 252 would be overwritten by it.
static_assert(blobLayout.end <= SG_BLOB_LISTS_WORD);

void blobListWrite(const BlobList* list)
{
    objectIndicesWrite(SG_SELECTION, list->count, bobListEntries(const_cast<BlobList*>(list)));
}

// The blob's record chunk, then a chunk for each of its lists that is set.
void sgBlobWrite(const Blob* blob)
{
    uint8_t image[SG_BLOB_BYTES];
    std::memset(image, 0, sizeof image);
    sgImageValuesPut(blobFields, blobLayout, *blob, image);
    uint32_t present = 0;
    for (int32_t list = 0; list < BOB_LIST_COUNT; ++list) {
        // One bit per list that exists. With lists 0 and 3 and the members set the word is 1 + 8 +
        // 1024 = 1033, and three list chunks follow. An existing but empty list has its bit set
        // and writes a chunk with no entries.
        present |= blob->lists[list] != nullptr ? 1u << list : 0u;
    }
    present |= blob->members != nullptr ? 1u << BOB_LIST_COUNT : 0u;
    sgPutU32(image + SG_BLOB_LISTS_WORD, present);
    sgChunkWrite(SG_BLOB, image, int32_t(SG_BLOB_BYTES));
    // Rising list order, members last: the same order in which sgBlobRead walks the bits.
    for (const BlobList* list : blob->lists) {
        if (list != nullptr) {
            blobListWrite(list);
        }
    }
    if (blob->members != nullptr) {
        blobListWrite(blob->members);
    }
}

} // namespace

void sgBlobsWrite()
{
    const int32_t count = sgBlobTableCount();
    sgIntWrite(count);
    for (int32_t i = 0; i < count; ++i) {
        sgBlobWrite(sgBlobTableAt(i));
    }
}

// ---- reading ---------------------------------------------------------------------

namespace {

// Objects and blobs made by the load so far (for the release of a refused one).
int32_t blobsRead = 0;

// Makes the attachment and fills its values; the host stays null until sgObjectFix. The image is
// handed back through the parameter because the host's index is needed then. A refused chunk gives
// null for both.
void* attachRead(const uint8_t** image)
{
    const uint8_t* data = sgChunkRead(SG_BLOCK, 52, 52, nullptr);
    *image = data;
    if (data == nullptr) {
        return nullptr;
    }
    auto* attach = static_cast<ShipAttachment*>(memAlloc(sizeof(ShipAttachment), 0));
    std::memset(static_cast<void*>(attach), 0, sizeof *attach);
    sgImageValuesGet(attachFields, attachLayout, *attach, data);
    return attach;
}

// The salvage chunk into the status made from the statics; its count must
// match.
void salvageRead(SalvageStatus* status)
{
    int32_t size;
    const uint8_t* data = sgChunkRead(SG_SALVAGE_STATUS, 12, SG_CHUNK_MAX, &size);
    if (data == nullptr) {
        return;
    }
    const int32_t n = int32_t(lebytesU32(data));
    // The count must match the status that the statics produced, and the chunk's length must match
    // the count, so the loop stays within both. For 2 points the chunk has to be 28 bytes. A null
    // status means the file has salvage data for a type without salvage points.
    if (status == nullptr || n != status->numSalvagePoints || size != 12 + 8 * n) {
        sgReadRefuse();
        return;
    }
    status->numSalvagePointsFree = int32_t(lebytesU32(data + 4));
    status->numNeededForSalvage = int32_t(lebytesU32(data + 8));
    for (int32_t i = 0; i < n; ++i) {
        status->points[i].busy = int32_t(lebytesU32(data + 12 + 8 * i));
        const int32_t point = int32_t(lebytesU32(data + 16 + 8 * i));
        // The status already has its points set from the statics, so a matching number needs no
        // action. -1 detaches the point, and any other number refuses the file.
        if (point == -1) {
            status->points[i].point = nullptr;
        } else if (point != i) {
            sgReadRefuse();
        }
    }
}

// Frees a block that the reader made from statics but the file says is gone.
template <typename T> void blockDrop(T*& block)
{
    // Takes the pointer by reference so that it is null afterwards; the later release of the ship
    // then doesn't meet the freed block again.
    memRelease(block);
    block = nullptr;
}

// Lays a saved record over a freshly created ship. Creation supplies the statics and the blocks
// that depend on them, then the values are read and the dependent chunks are taken in the order
// sgShipWrite put them. After most refusals it goes on and still returns the ship, so that the
// caller can list it for release; null is returned only when no ship was made.
Ship* sgShipRead(const uint8_t* image, ObjImages& images)
{
    // Type and race are read from the raw image ahead of everything else, because they decide
    // which ship is to be created. sgIndexOf finds their entries, so the lines don't depend on
    // positions in the table.
    const int32_t shipType = sgImageWord(shipLayout, sgIndexOf<Ship, &Ship::shipType>(shipFields), image);
    const int32_t race = sgImageWord(shipLayout, sgIndexOf<Ship, &Ship::race>(shipFields), image);
    if (univShipStaticsIfLoaded(shipType, race) == nullptr) {
        sgReadRefuse();
        return nullptr;
    }
    Ship* ship = univShipForLoad(shipType, race);
    // Kept from creation, since reading the values overwrites it. It states the real size of the
    // type-data block, which the file must not be able to change.
    const int32_t typeDataSize = ship->typeDataSize;
    sgImageValuesGet(shipFields, shipLayout, *ship, image);
    images.record = image;
    // The record must agree with what was created from it. The fields are then put back in any
    // case, because a refused ship is still released later and the release needs its true kind and
    // block size.
    if (ship->objtype != OBJ_ShipType || ship->shipType != shipType || ship->race != race ||
        ship->typeDataSize != typeDataSize) {
        sgReadRefuse();
    }
    ship->objtype = OBJ_ShipType;
    ship->typeDataSize = typeDataSize;
    ship->flags &= ~SOF_OwnStatics;
    // The number in the file named a sound of the session that was saved; -1 says that nothing is
    // playing.
    ship->beamSound = -1;
    // Engine trails, sound and the blocks made from statics are the reader's.
    const auto present = [&](size_t field) { return sgImagePresent(shipLayout, field, image); };
    // From here on the marks in the record drive the reading, in the order of sgShipWrite. A chunk
    // that a mark announces but that does not come next makes sgChunkRead fail and the file is
    // refused.
    if (present(sgIndexOf<Ship, &Ship::attach>(shipFields))) {
        ship->attach = attachRead(&images.attach);
    }
    // Salvage points may be absent from a ship whose type has them, so a cleared mark drops the
    // block made by creation. The opposite case, a mark without such a block, is refused inside
    // salvageRead.
    if (present(sgIndexOf<Ship, &Ship::salvageStatus>(shipFields))) {
        salvageRead(static_cast<SalvageStatus*>(ship->salvageStatus));
    } else if (ship->salvageStatus != nullptr) {
        blockDrop(ship->salvageStatus);
    }
    if (present(sgIndexOf<Ship, &Ship::flightmanData>(shipFields))) {
        ship->flightmanData = selfSizedRead();
    }
    if (present(sgIndexOf<Ship, &Ship::gunTargets>(shipFields))) {
        int32_t count;
        const uint8_t* values = sgIndexArrayRead(SG_POINTER_ARRAY, 4096, &count);
        auto* targets = static_cast<ShipGunTargets*>(memAlloc(sizeof(ShipGunTargets) + size_t(count) * sizeof(void*), 0));
        targets->numTargets = count;
        // The targets are null until sgShipFix turns the indices into pointers; the block would
        // otherwise hold whatever memory it was given.
        for (int32_t i = 0; i < count; ++i) {
            targets->target[i] = nullptr;
        }
        ship->gunTargets = targets;
        images.gunTargets = values;
        images.gunTargetCount = count;
    }
    if (present(sgIndexOf<Ship, &Ship::dockData>(shipFields))) {
        ship->dockData = selfSizedRead();
    }
    if (present(sgIndexOf<Ship, &Ship::researchLink>(shipFields))) {
        const uint8_t* data = sgChunkRead(SG_RESEARCH_LINK, SG_LINK_BYTES, SG_LINK_BYTES, nullptr);
        auto* link = static_cast<ResearchLink*>(memAlloc(sizeof(ResearchLink), 0));
        // Clearing the link matters for its slave node as well: sgShipFix takes a node whose list
        // is null as not yet linked to a master.
        std::memset(static_cast<void*>(link), 0, sizeof *link);
        if (data != nullptr) {
            sgImageValuesGet(linkFields, linkLayout, *link, data);
            images.link = data;
            // Tests the flags just read from the link chunk, so the values have to be in place
            // first. The list is left as indices here, because the slaves may not have been read
            // yet.
            if (link->linkFlags & RESEARCH_LINK_MASTER) {
                images.slaves = sgIndexArrayRead(SG_OBJECT_LIST, 1 << 16, &images.slaveCount);
            }
        }
        ship->researchLink = link;
    }
    const bool hasGuns = present(sgIndexOf<Ship, &Ship::guns>(shipFields));
    // Guns come from the ship type alone, so file and created ship must agree on whether there are
    // any. Unlike the salvage points, a difference either way refuses the file.
    if (hasGuns != (ship->guns != nullptr)) {
        sgReadRefuse();
    } else if (hasGuns) {
        auto* set = static_cast<ShipGunSet*>(ship->guns);
        // The required length comes from the ship's own gun set, not from the file, and serves as
        // both minimum and maximum of the chunk. The count inside the chunk is compared as well.
        const int32_t bytes = 4 + set->numGuns * int32_t(gunLayout.end);
        const uint8_t* data = sgChunkRead(SG_SHIP_GUNS, bytes, bytes, nullptr);
        if (data != nullptr && int32_t(lebytesU32(data)) == set->numGuns) {
            for (int32_t g = 0; g < set->numGuns; ++g) {
                // The gun keeps the statics it was created with, as the file holds 0 in that slot,
                // and its turning sound starts out as none.
                GunStatics* gunStatics = set->guns[g].gunstatic;
                sgImageValuesGet(gunFields, gunLayout, set->guns[g], data + 4 + size_t(g) * gunLayout.end);
                set->guns[g].gunstatic = gunStatics;
                set->guns[g].turnSoundHandle = -1;
            }
            // Skips the count, so the fix-up pass can step through the guns from 0. The pointer is
            // stored only for a chunk that passed both checks, and a null keeps sgShipFix away
            // from the guns.
            images.guns = data + 4;
        } else {
            sgReadRefuse();
        }
    }
    const bool hasDock = present(sgIndexOf<Ship, &Ship::dockStatus>(shipFields));
    if (hasDock != (ship->dockStatus != nullptr)) {
        sgReadRefuse();
    } else if (hasDock) {
        auto* status = static_cast<DockStatus*>(ship->dockStatus);
        // Three dock points need 8 + 8 * 3 = 32 bytes. As with the guns, the length is dictated by
        // the created ship.
        const int32_t bytes = 8 + 8 * status->numDockPoints;
        const uint8_t* data = sgChunkRead(SG_DOCK_STATUS, bytes, bytes, nullptr);
        if (data != nullptr && int32_t(lebytesU32(data + 4)) == status->numDockPoints) {
            status->busyCount = int32_t(lebytesU32(data));
            for (int32_t i = 0; i < status->numDockPoints; ++i) {
                const int32_t point = int32_t(lebytesU32(data + 8 + 8 * i));
                if (point == -1) {
                    status->points[i].point = nullptr;
                } else if (point != i) {
                    sgReadRefuse();
                }
                status->points[i].users = int32_t(lebytesU32(data + 12 + 8 * i));
            }
        } else {
            sgReadRefuse();
        }
    }
    const bool hasInside = present(sgIndexOf<Ship, &Ship::shipsInside>(shipFields));
    if (hasInside != (ship->shipsInside != nullptr)) {
        sgReadRefuse();
    } else if (hasInside) {
        auto* inside = static_cast<ShipsInside*>(ship->shipsInside);
        const uint8_t* head = sgChunkRead(SG_SHIPS_INSIDE, 4, 4, nullptr);
        if (head != nullptr) {
            inside->fighters = lebytesU16(head);
            inside->corvettes = lebytesU16(head + 2);
        }
        // Read even when the head was refused; by then the load has failed anyway. The ships stay
        // indices until every object has been read, with at most 65536 of them accepted.
        images.inside = sgIndexArrayRead(SG_OBJECT_LIST, 1 << 16, &images.insideCount);
    }
    if (present(sgIndexOf<Ship, &Ship::hyperspaceRecord>(shipFields))) {
        const uint8_t* data = sgChunkRead(SG_HYPERSPACE_RECORD, SG_HYPERSPACE_BYTES, SG_HYPERSPACE_BYTES, nullptr);
        // Three outcomes: a record with an unknown state is refused, a good one is copied into the
        // block that creation made, and a good one for a ship without such a block is refused too.
        // The block is not allocated here, so its size is the one ship creation chose.
        if (data != nullptr && !sgHyperspaceRecordValid(data)) {
            sgReadRefuse();
        } else if (data != nullptr && ship->hyperspaceRecord != nullptr) {
            for (int32_t at = 0; at < SG_HYPERSPACE_BYTES; at += 4) {
                const uint32_t word = lebytesU32(data + at);
                std::memcpy(static_cast<uint8_t*>(ship->hyperspaceRecord) + at, &word, 4);
            }
        } else if (data != nullptr) {
            sgReadRefuse();
        }
    } else if (ship->hyperspaceRecord != nullptr) {
        // The saved ship no longer had its record, so the one creation made is dropped to match.
        blockDrop(ship->hyperspaceRecord);
    }
    const TypeData data = typeDataFor(ship->shipType);
    // The same condition as in sgShipWrite. typeDataSize is the value kept from creation, so the
    // block is known to hold the record that data.get fills.
    if (data.bytes != 0 && ship->typeDataSize >= int32_t(data.nativeBytes)) {
        const uint8_t* typeImage = sgChunkRead(SG_TYPE_DATA, int32_t(data.bytes), int32_t(data.bytes), nullptr);
        if (typeImage != nullptr) {
            data.get(ship->typeData, typeImage, false);
            images.typeData = typeImage;
        }
    }
    // Not called once the file has been refused, since the type's reader would then take chunks
    // from a stream that is out of step. It has to come before the animation, whose chunk is
    // recognised by being next.
    if (const auto loadExtra = univShipStaticsOf(ship)->custshipheader.loadExtra; loadExtra != nullptr && !sgReadFailed()) {
        loadExtra(ship);
    }
    // The running animation, on a block made anew from the statics.
    int32_t type;
    int32_t size;
    const uint32_t* saved = nullptr;
    uint32_t animation[4];
    // Peeking leaves the chunk in place. Without an animation the next chunk belongs to the
    // following object or part of the save, and it must stay there for that reader.
    if (sgChunkPeek(&type, &size) && type == SG_ANIMATION) {
        const uint8_t* record = sgChunkRead(SG_ANIMATION, 16, 16, nullptr);
        for (int k = 0; record != nullptr && k < 4; ++k) {
            animation[k] = lebytesU32(record + 4 * k);
        }
        saved = record != nullptr ? animation : nullptr;
    }
    // Called with null as well when no animation was saved, so the ship's animation block is
    // prepared either way. A false result means the saved state does not fit the ship and refuses
    // the file.
    if (!sgReadFailed() && !univShipAnimationForLoad(ship, saved)) {
        sgReadRefuse();
    }
    return ship;
}

ResourceObject* resourceRead(const uint8_t* image, uint32_t kind)
{
    const int32_t type = sgImageWord(resourceLayout, sgIndexOf<ResourceObject, &ResourceObject::resourceType>(resourceFields), image);
    ResourceStatics* statics = nullptr;
    // The type number is checked against the table of its own kind before it indexes it, and the
    // kind comes from the chunk type. A number that fits no table leaves statics null, which
    // statsLoaded turns into a refusal.
    if (kind == OBJ_AsteroidType && type >= 0 && type < UNIV_ASTEROID_TYPES) {
        statics = &asteroidStatics[type];
    } else if (kind == OBJ_DustType && type >= 0 && type < UNIV_DUSTCLOUD_TYPES) {
        statics = &dustcloudStatics[type];
    } else if (kind == OBJ_NebulaType && type >= 0 && type < UNIV_NEBULA_TYPES) {
        statics = &nebulaStatics[type];
    }
    if (!statsLoaded(statics)) {
        sgReadRefuse();
        return nullptr;
    }
    auto* object = static_cast<ResourceObject*>(memAlloc(sizeof(ResourceObject), MEM_FROM_TOP));
    std::memset(static_cast<void*>(object), 0, sizeof *object);
    sgImageValuesGet(resourceFields, resourceLayout, *object, image);
    if (object->objtype != kind) {
        sgReadRefuse();
    }
    // Set again after the check so that a refused object is still released as the kind it was
    // allocated for.
    object->objtype = kind;
    object->statics = statics;
    // The flag is cleared first, because at this point the object points at the shared statics of
    // its type, which it does not own. The rescale then works from the saved scale, for asteroids
    // and dust clouds; a nebula just loses the flag.
    if (object->flags & SOF_OwnStatics) {
        // A resized resource: its private statics follow from its scale.
        object->flags &= ~SOF_OwnStatics;
        if (kind == OBJ_AsteroidType) {
            univAsteroidRescale(object);
        } else if (kind == OBJ_DustType) {
            univDustCloudRescale(object);
        }
    }
    const bool look =
        sgImagePresent(resourceLayout, sgIndexOf<ResourceObject, &ResourceObject::kindData>(resourceFields), image);
    // The presence mark of kindData has no chunk behind it. For a dust cloud it asks for the look
    // to be made again; for the other kinds it has no effect beyond being checked as 0 or 1.
    if (look && kind == OBJ_DustType) {
        univDustCloudLookForLoad(object);
    }
    return object;
}

Derelict* sgDerelictRead(const uint8_t* image, ObjImages& images)
{
    const int32_t type = sgImageWord(derelictLayout, sgIndexOf<Derelict, &Derelict::derelictType>(derelictFields), image);
    // The range test stands before the table access, and the order of the conditions matters:
    // statsLoaded is not evaluated for a type outside the table.
    if (type < 0 || type >= UNIV_DERELICT_TYPES || !statsLoaded(&derelictStatics[type])) {
        sgReadRefuse();
        return nullptr;
    }
    Derelict* derelict = univDerelictForLoad(type);
    sgImageValuesGet(derelictFields, derelictLayout, *derelict, image);
    if (derelict->objtype != OBJ_DerelictType || derelict->derelictType != type) {
        sgReadRefuse();
    }
    derelict->objtype = OBJ_DerelictType;
    derelict->derelictType = type;
    // Both sound channels belonged to the saved session, so the derelict starts with none.
    derelict->ambientChannel = -1;
    derelict->randomChannel = -1;
    if (sgImagePresent(derelictLayout, sgIndexOf<Derelict, &Derelict::attach>(derelictFields), image)) {
        derelict->attach = attachRead(&images.attach);
    }
    // Same rule as for ships: a mark needs the block that creation made, and a cleared mark drops
    // it.
    if (sgImagePresent(derelictLayout, sgIndexOf<Derelict, &Derelict::salvageStatus>(derelictFields), image)) {
        salvageRead(static_cast<SalvageStatus*>(derelict->salvageStatus));
    } else if (derelict->salvageStatus != nullptr) {
        blockDrop(derelict->salvageStatus);
    }
    return derelict;
}

Missile* sgMissileRead(const uint8_t* image, ObjImages& images)
{
    const int32_t type = sgImageWord(missileLayout, sgIndexOf<Missile, &Missile::missileType>(missileFields), image);
    const int32_t race = sgImageWord(missileLayout, sgIndexOf<Missile, &Missile::race>(missileFields), image);
    ObjStatics* statics = nullptr;
    // Mines and ordinary missiles have separate statics tables, both indexed by race and each with
    // its own limit. Any other missile type leaves statics null and refuses the file.
    if (type == MISSILE_Mine && race >= 0 && race < UNIV_MINE_RACES) {
        statics = &mineStatics[race];
    } else if (type == MISSILE_Regular && race >= 0 && race < UNIV_MISSILE_RACES) {
        statics = &missileStatics[race];
    }
    if (!statsLoaded(statics)) {
        sgReadRefuse();
        return nullptr;
    }
    auto* missile = static_cast<Missile*>(memAlloc(sizeof(Missile), 0));
    // No creation function is used here, so clearing the record is what makes the trail, effects,
    // links and list nodes start as null.
    std::memset(static_cast<void*>(missile), 0, sizeof *missile);
    sgImageValuesGet(missileFields, missileLayout, *missile, image);
    if (missile->objtype != OBJ_MissileType) {
        sgReadRefuse();
    }
    missile->objtype = OBJ_MissileType;
    missile->missileType = type;
    missile->race = race;
    missile->statics = statics;
    if (sgImagePresent(missileLayout, sgIndexOf<Missile, &Missile::attach>(missileFields), image)) {
        missile->attach = attachRead(&images.attach);
    }
    return missile;
}

// A bullet has no dependent chunks. Its owner, gun, target and player stay null until the fix-up
// pass reads them from the kept image.
Bullet* sgBulletRead(const uint8_t* image)
{
    auto* bullet = static_cast<Bullet*>(memAlloc(sizeof(Bullet), MEM_POOLED));
    std::memset(static_cast<void*>(bullet), 0, sizeof *bullet);
    sgImageValuesGet(bulletFields, bulletLayout, *bullet, image);
    if (bullet->objtype != OBJ_BulletType) {
        sgReadRefuse();
    }
    bullet->objtype = OBJ_BulletType;
    return bullet;
}

// One object chunk, by the kind in the low four bits of its type.
UnivObject* sgObjectRead(int32_t index)
{
    int32_t type;
    int32_t size;
    // The chunk's type is looked at without taking the chunk, because each kind reads it with its
    // own exact length.
    if (!sgChunkPeek(&type, &size)) {
        sgReadRefuse();
        return nullptr;
    }
    ObjImages& images = imagesOf(index);
    // imagesOf clears new room, but an entry of an array still held from before keeps its old
    // pointers. A stale one would send the fix-up pass to chunks of another object.
    std::memset(static_cast<void*>(&images), 0, sizeof images);
    switch (type) {
    case SG_SHIP: {
        // Minimum and maximum length are equal, so a ship chunk of any other size is refused
        // before a field is read. The other kinds below do the same with the end of their layouts.
        const uint8_t* image = sgChunkRead(SG_SHIP, int32_t(SG_SHIP_BYTES), int32_t(SG_SHIP_BYTES), nullptr);
        return image != nullptr ? sgShipRead(image, images) : nullptr;
    }
    case SG_BULLET: {
        const uint8_t* image = sgChunkRead(SG_BULLET, int32_t(bulletLayout.end), int32_t(bulletLayout.end), nullptr);
        images.record = image;
        return image != nullptr ? sgBulletRead(image) : nullptr;
    }
    case SG_ASTEROID:
    case SG_NEBULA:
    case SG_DUSTCLOUD: {
        const uint8_t* image = sgChunkRead(type, int32_t(resourceLayout.end), int32_t(resourceLayout.end), nullptr);
        images.record = image;
        // The chunk type decides the kind; resourceRead then requires the record's own objtype to
        // agree with it.
        const uint32_t kind = type == SG_ASTEROID ? OBJ_AsteroidType : type == SG_NEBULA ? OBJ_NebulaType : OBJ_DustType;
        return image != nullptr ? resourceRead(image, kind) : nullptr;
    }
    case SG_DERELICT: {
        const uint8_t* image = sgChunkRead(SG_DERELICT, int32_t(derelictLayout.end), int32_t(derelictLayout.end), nullptr);
        images.record = image;
        return image != nullptr ? sgDerelictRead(image, images) : nullptr;
    }
    case SG_MISSILE: {
        const uint8_t* image = sgChunkRead(SG_MISSILE, int32_t(missileLayout.end), int32_t(missileLayout.end), nullptr);
        images.record = image;
        return image != nullptr ? sgMissileRead(image, images) : nullptr;
    }
    default:
        // A gas cloud chunk, an effect or any other kind refuses the file.
        sgReadRefuse();
        return nullptr;
    }
}

} // namespace

bool sgObjectsRead()
{
    sgObjTableBegin();
    univWrecksRecount();
    const int32_t count = sgIntRead();
    // A count above 4194304 or below 0 is taken as damage and refused before any object is read.
    if (count < 0 || count > (1 << 22)) {
        sgReadRefuse();
        return false;
    }
    // Loop counter, table index and image entry run together: object i is added as entry i and its
    // images are in objImages[i]. A refusal ends the loop, so a missing object can't shift the
    // ones behind it.
    for (int32_t i = 0; i < count && !sgReadFailed(); ++i) {
        UnivObject* object = sgObjectRead(i);
        // Added before the failure is looked at, so that an object refused part-way is in the
        // table and sgObjectsReleaseAll can free it.
        if (object != nullptr) {
            sgObjTableAdd(object);
        }
        if (sgReadFailed()) {
            break;
        }
    }
    return !sgReadFailed();
}

namespace {

// The room of a blob list read back: its saved capacity, but never less than
// its count nor absurdly more (a damaged capacity must not exhaust the heap).
int32_t blobListRoom(int32_t capacity, int32_t count)
{
    // Capacity 20 with 12 entries gives 20. Capacity 5 with 12 gives 12, and capacity 10000 with
    // 12 also gives 12, because the surplus of 9988 is over 4096. Testing capacity > count first
    // keeps the subtraction from overflowing for negative capacities.
    return capacity > count && capacity - count <= 4096 ? capacity : count;
}

// A blob list chunk into a new list of at least capacity entries; the
// objects are turned back in the fix-up pass, the indices kept here.
BlobList* blobListRead(int32_t capacity, const uint8_t** values, int32_t* count)
{
    *values = sgIndexArrayRead(SG_SELECTION, 1 << 22, count);
    if (*values == nullptr) {
        return nullptr;
    }
    const int32_t room = blobListRoom(capacity, *count);
    auto* list = static_cast<BlobList*>(memAlloc(sizeof(BlobList) + size_t(room) * sizeof(UnivObject*), MEM_POOLED));
    // The list starts empty although its entries are known as indices. sgBlobFix appends the
    // objects one by one and never more than the count the room was sized for.
    list->count = 0;
    list->reserved = 0;
    return list;
}

// The index chunks of each blob's lists, for the fix-up pass.
struct BlobImages {
    // Slot i belongs to list i, and the last slot to the members, in the same numbering as the
    // bits in the blob's image.
    const uint8_t* values[BOB_LIST_COUNT + 1];
    int32_t counts[BOB_LIST_COUNT + 1];
};
BlobImages* blobImages = nullptr;

// The next blob: its record and the lists that follow it, whose indices
// stay in lists until the fix-up pass; null when its record chunk is refused.
// A list refused part-way leaves the blob with the lists read so far.
Blob* sgBlobRead(BlobImages& lists)
{
    std::memset(&lists, 0, sizeof lists);
    const uint8_t* image = sgChunkRead(SG_BLOB, int32_t(SG_BLOB_BYTES), int32_t(SG_BLOB_BYTES), nullptr);
    if (image == nullptr) {
        return nullptr;
    }
    auto* blob = static_cast<Blob*>(memAlloc(sizeof(Blob), MEM_POOLED));
    std::memset(static_cast<void*>(blob), 0, sizeof *blob);
    sgImageValuesGet(blobFields, blobLayout, *blob, image);
    // This load allocates the blob and its member list itself, so both ownership flags are set
    // whatever the file says.
    blob->flags |= BLOB_OWN_RECORD | BLOB_OWN_MEMBERS;
    // Sub-blobs are not part of the save. The blank slot leaves the field as the clearing made it,
    // with a count of 0, so the value for no sub-blobs has to be stored explicitly.
    blob->subBlobs.count = BOB_NO_SUBBLOBS;
    const uint32_t present = lebytesU32(image + SG_BLOB_LISTS_WORD);
    // Runs one past the category lists, since the last round stands for the members. The shift
    // binds more tightly than the &, so the test below looks at bit number list.
    for (int32_t list = 0; list <= BOB_LIST_COUNT; ++list) {
        if (!(present & 1u << list)) {
            continue;
        }
        const int32_t capacity = list < BOB_LIST_COUNT ? blob->capacities[list] : blob->membersCapacity;
        BlobList* made = blobListRead(capacity, &lists.values[list], &lists.counts[list]);
        if (made == nullptr) {
            break;
        }
        // Asks for the same room that blobListRead allocated and stores it as the capacity.
        // Keeping the saved number instead could claim more entries than the list has room for.
        const int32_t room = blobListRoom(capacity, lists.counts[list]);
        if (list < BOB_LIST_COUNT) {
            blob->lists[list] = made;
            blob->capacities[list] = room;
        } else {
            blob->members = made;
            blob->membersCapacity = room;
        }
    }
    // Bits above the members' bit name lists that do not exist. With ten lists, 2048 shifted right
    // by 11 gives 1 and refuses the file, while 1024 gives 0.
    if (present >> (BOB_LIST_COUNT + 1)) {
        sgReadRefuse();
    }
    return blob;
}

} // namespace

bool sgBlobsRead()
{
    sgBlobTableInit();
    const int32_t count = sgIntRead();
    if (count < 0 || count > (1 << 22)) {
        sgReadRefuse();
        return false;
    }
    memRelease(blobImages);
    // The added byte keeps the request above zero when there are no blobs. The entries are not
    // cleared here; sgBlobRead clears its own before using it.
    blobImages = static_cast<BlobImages*>(memAlloc(sizeof(BlobImages) * size_t(count) + 1, 0));
    blobsRead = 0;
    for (int32_t i = 0; i < count && !sgReadFailed(); ++i) {
        Blob* blob = sgBlobRead(blobImages[i]);
        if (blob == nullptr) {
            break;
        }
        // The blob goes into the table even when one of its lists was refused, so the lists it
        // already has are released with it.
        sgBlobTableAdd(blob);
        ++blobsRead;
    }
    return !sgReadFailed();
}

// A ship's pointers from its images: the record's, gun targets, research
// link, guns, the ships inside, the launch candidates, the type data and the
// type's own load fix.
static void sgShipFix(Ship* ship, const ObjImages& images)
{
    // First, because steps further down use pointers restored here: the launch candidates need
    // dockHostRef and dockHost. Every object must have been read by now, as an index may name a
    // ship anywhere in the table.
    sgImagePointersGet(shipFields, shipLayout, *ship, images.record);
    if (images.gunTargets != nullptr) {
        auto* targets = static_cast<ShipGunTargets*>(ship->gunTargets);
        for (int32_t t = 0; t < images.gunTargetCount; ++t) {
            // Accepts only objects of kinds that can be hit; the count is the one the block was
            // allocated for.
            targets->target[t] = sgIndexToPtr(sgIndexAt(images.gunTargets, t), SG_KIND_IMPACTABLE);
        }
    }
    if (images.link != nullptr) {
        auto* link = static_cast<ResearchLink*>(ship->researchLink);
        sgImagePointersGet(linkFields, linkLayout, *link, images.link);
        listSetEmpty(&link->slaves);
        for (int32_t s = 0; images.slaves != nullptr && s < images.slaveCount; ++s) {
            Ship* slave = sgIndexToShip(sgIndexAt(images.slaves, s));
            auto* slaveLink = slave != nullptr ? static_cast<ResearchLink*>(slave->researchLink) : nullptr;
            // Each slave must be a ship with a research link that is in no master's list yet. A
            // ship named twice, or by two masters, would otherwise have its single node linked
            // into two places and damage both lists.
            if (slaveLink == nullptr || slaveLink->slaveNode.list != nullptr) {
                sgReadRefuse();
                break;
            }
            listAppend(&link->slaves, &slaveLink->slaveNode, slave);
        }
    }
    if (images.guns != nullptr) {
        auto* set = static_cast<ShipGunSet*>(ship->guns);
        for (int32_t g = 0; g < set->numGuns; ++g) {
            sgImagePointersGet(gunFields, gunLayout, set->guns[g], images.guns + size_t(g) * gunLayout.end);
        }
    }
    if (images.inside != nullptr) {
        auto* inside = static_cast<ShipsInside*>(ship->shipsInside);
        listSetEmpty(&inside->ships);
        for (int32_t s = 0; s < images.insideCount; ++s) {
            Ship* held = sgIndexToShip(sgIndexAt(images.inside, s));
            // An index that stands for no ship is passed over rather than refused, so the rebuilt
            // list can be shorter than the saved one.
            if (held == nullptr) {
                continue;
            }
            // A ship inside a host is in no list of the world: one
            // that is would be freed twice, with the host and the world.
            if (held->shipsNode.list != nullptr || held->allNode.list != nullptr ||
                held->impactNode.list != nullptr || held->drawNode.list != nullptr) {
                sgReadRefuse();
                break;
            }
            // Uses the ship's shipsNode, which also puts it out of reach of a second host: the
            // test above finds the node in a list and refuses the file.
            listAppend(&inside->ships, &held->shipsNode, held);
        }
    }
    // This mark has no chunk behind it. The candidates follow from the statics of the ship and its
    // host, so they are looked up again instead of being saved.
    if (sgImagePresent(shipLayout, sgIndexOf<Ship, &Ship::launchCandidates>(shipFields), images.record)) {
        // The launch host: the one whose points the launch chooses from.
        Ship* host = ship->dockHostRef != nullptr ? ship->dockHostRef : ship->dockHost;
        ship->launchCandidates =
            host != nullptr ? dockPointSetGet(static_cast<ShipStatics*>(ship->statics),
                                              static_cast<ShipStatics*>(host->statics))
                            : nullptr;
    }
    if (images.typeData != nullptr) {
        // The second call on this image, now for the pointers; the values were read and checked in
        // sgShipRead.
        typeDataFor(ship->shipType).get(ship->typeData, images.typeData, true);
    }
    // A type with lists of its own turns their save indices back.
    if (const auto& header = univShipStaticsOf(ship)->custshipheader; header.loadExtra != nullptr &&
                                                                   header.loadFix != nullptr) {
        header.loadFix(ship);
    }
}

// One object's pointers, by its kind, then its attach host; the impactable
// spare word of an object that takes blast damage is cleared.
static void sgObjectFix(UnivObject* object, const ObjImages& images)
{
    // The casts rest on objtype, which the readers force to the kind the record was allocated as,
    // and not on anything still unchecked from the file.
    switch (object->objtype) {
    case OBJ_ShipType: sgShipFix(static_cast<Ship*>(object), images); break;
    case OBJ_BulletType:
        sgImagePointersGet(bulletFields, bulletLayout, *static_cast<Bullet*>(object), images.record);
        break;
    case OBJ_AsteroidType:
    case OBJ_NebulaType:
    case OBJ_DustType:
        sgImagePointersGet(resourceFields, resourceLayout, *static_cast<ResourceObject*>(object), images.record);
        break;
    case OBJ_DerelictType:
        sgImagePointersGet(derelictFields, derelictLayout, *static_cast<Derelict*>(object), images.record);
        break;
    case OBJ_MissileType:
        sgImagePointersGet(missileFields, missileLayout, *static_cast<Missile*>(object), images.record);
        break;
    default: break;
    }
    void* attach = object->objtype == OBJ_ShipType       ? static_cast<Ship*>(object)->attach
                   : object->objtype == OBJ_DerelictType ? static_cast<Derelict*>(object)->attach
                   : object->objtype == OBJ_MissileType  ? static_cast<Missile*>(object)->attach
                                                         : nullptr;
    // The host is the attachment's one pointer. An attachment without a host can't place its
    // object, so a null host refuses the file.
    if (attach != nullptr && images.attach != nullptr) {
        sgImagePointersGet(attachFields, attachLayout, *static_cast<ShipAttachment*>(attach), images.attach);
        if (static_cast<ShipAttachment*>(attach)->host == nullptr) {
            sgReadRefuse();
        }
    }
    if (object->flags & SOF_TakesDamage) {
        static_cast<ImpactObject*>(object)->spare = 0;
    }
}

// Second pass over the objects. It needs the object, blob, player, order, formation and
// regrowth-volume tables, because the slots index them, and it needs the images, so it has to run
// before sgObjectImagesFree. It stops at the first refusal and leaves later objects with null
// links.
void sgObjectsFix()
{
    const int32_t count = sgObjTableCount();
    for (int32_t i = 0; i < count && !sgReadFailed(); ++i) {
        sgObjectFix(sgObjTableAt(i), objImages[i]);
    }
}

// A blob's lists from the indices its read kept.
static void sgBlobFix(Blob* blob, const BlobImages& lists)
{
    for (int32_t list = 0; list <= BOB_LIST_COUNT; ++list) {
        BlobList* made = list < BOB_LIST_COUNT ? blob->lists[list] : blob->members;
        if (made == nullptr) {
            continue;
        }
        for (int32_t k = 0; k < lists.counts[list]; ++k) {
            // Objects that come back as null are left out, and the rest close up, so a list can
            // end with fewer entries than its chunk held. The room was sized for the full count,
            // which bounds the append.
            UnivObject* object = sgIndexToPtr(sgIndexAt(lists.values[list], k));
            if (object != nullptr) {
                bobListEntries(made)[made->count++] = object;
            }
        }
    }
}

void sgBlobsFix()
{
    const int32_t count = sgBlobTableCount();
    for (int32_t i = 0; i < count && !sgReadFailed(); ++i) {
        sgBlobFix(sgBlobTableAt(i), blobImages[i]);
    }
    // The kept indices are of no more use once the lists are filled. They are released after a
    // refusal too, so sgObjectsReleaseAll may then find this pointer null.
    memRelease(blobImages);
    blobImages = nullptr;
}

// Undoes a refused load: frees the objects and blobs that got into the tables, then the kept image
// arrays. It works from the tables and not from the universe's lists, so it is meant for objects
// that have not been handed over to the world.
void sgObjectsReleaseAll()
{
    for (int32_t i = 0; i < sgObjTableCount(); ++i) {
        univObjectForLoadRelease(sgObjTableAt(i));
    }
    // The table is started afresh at once, so that it holds no pointers to the objects just freed.
    sgObjTableBegin();
    for (int32_t i = 0; i < sgBlobTableCount(); ++i) {
        Blob* blob = sgBlobTableAt(i);
        for (BlobList* list : blob->lists) {
            memRelease(list);
        }
        memRelease(blob->members);
        memRelease(blob);
    }
    sgBlobTableInit();
    memRelease(blobImages);
    blobImages = nullptr;
    memRelease(objImages);
    objImages = nullptr;
    // Without this reset imagesOf would believe there was still room and hand out an entry of a
    // null array in the next load.
    objImagesCapacity = 0;
}

// The counterpart for a load that went through: it drops the image pointers and leaves objects and
// blobs alone. Call it after sgObjectsFix, which reads them.
void sgObjectImagesFree()
{
    memRelease(objImages);
    objImages = nullptr;
    objImagesCapacity = 0;
}

// Self-test of the tables against the native records, returning the first problem as text or null.
// Each line passes an earlier report on without running its own check, so the first finding is
// what comes out. A field that is deliberately not in a table has to be listed in the extra spans,
// or it shows up as a gap.
const char* sgObjectTablesCheck()
{
    // A zeroed record serves purely to measure where fields lie. sgSpanOf takes the offset from
    // the address of a member within a real object.
    static const Ship ship{};
    // The sound layer's record is made anew by the reader.
    const SgSpan shipExtra[] = {sgSpanOf<Ship, &Ship::saveIndex>(ship), sgSpanOf<Ship, &Ship::soundRecord>(ship)};
    const char* report = sgTableCoverage("ship", shipFields, shipExtra, 2);
    static const Bullet bullet{};
    const SgSpan bulletExtra[] = {sgSpanOf<Bullet, &Bullet::saveIndex>(bullet)};
    report = report != nullptr ? report : sgTableCoverage("bullet", bulletFields, bulletExtra, 1);
    static const ResourceObject resource{};
    const SgSpan resourceExtra[] = {sgSpanOf<ResourceObject, &ResourceObject::saveIndex>(resource)};
    report = report != nullptr ? report : sgTableCoverage("resource", resourceFields, resourceExtra, 1);
    static const Derelict derelict{};
    const SgSpan derelictExtra[] = {sgSpanOf<Derelict, &Derelict::saveIndex>(derelict)};
    report = report != nullptr ? report : sgTableCoverage("derelict", derelictFields, derelictExtra, 1);
    static const Missile missile{};
    const SgSpan missileExtra[] = {sgSpanOf<Missile, &Missile::saveIndex>(missile)};
    report = report != nullptr ? report : sgTableCoverage("missile", missileFields, missileExtra, 1);
    report = report != nullptr ? report : sgTableCoverage("attachment", attachFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("gun", gunFields, nullptr, 0);
    static const ResearchLink link{};
    // The slave list travels in its own chunk and the node is rebuilt by listAppend, so neither is
    // in linkFields.
    const SgSpan linkExtra[] = {sgSpanOf<ResearchLink, &ResearchLink::slaves>(link),
                                sgSpanOf<ResearchLink, &ResearchLink::slaveNode>(link)};
    report = report != nullptr ? report : sgTableCoverage("research link", linkFields, linkExtra, 2);
    report = report != nullptr ? report : sgTableCoverage("light corvette", circleFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("heavy corvette", heavyFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("circling ship", raceCircleFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("missile corvette", p1MissileCorvetteFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("multi-beam frigate", p2MultiBeamFrigateFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("minelayer", minelayerFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("mining base", miningFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("mothership", mothershipFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("carrier", carrierFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("missile destroyer", missileDestroyerFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("drone frigate", dddFrigateFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("drone", droneFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("probe", probeFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("proximity sensor", sensorFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("repair corvette", repairCorvetteFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("research ship", researchFields, nullptr, 0);
    static const GravWellGeneratorData gravWell{};
    // The held ships are left to the type's own save functions and are named here so that they
    // don't count as forgotten.
    const SgSpan gravWellExtra[] = {sgSpanOf<GravWellGeneratorData, &GravWellGeneratorData::heldShips>(gravWell)};
    report = report != nullptr ? report : sgTableCoverage("gravity well", gravWellFields, gravWellExtra, 1);
    static const CloakGeneratorData cloakGenerator{};
    const SgSpan cloakExtra[] = {
        sgSpanOf<CloakGeneratorData, &CloakGeneratorData::cloakedShips>(cloakGenerator)};
    report = report != nullptr ? report : sgTableCoverage("cloak generator", cloakGeneratorFields, cloakExtra, 1);
    report = report != nullptr ? report : sgTableCoverage("fighter", fighterFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("attack bomber", bomberFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("cloaked fighter", cloakedFields, nullptr, 0);
    // Every type that keeps data of its own has a table of exactly that record.
    for (int32_t type = 0; report == nullptr && type < SHIP_TYPE_OPS_COUNT; ++type) {
        const int32_t bytes = shipTypeOpsTable[size_t(type)]->sizeofShipData;
        // Types whose record is no larger than one int32_t are skipped. For the others the size
        // must equal the native size in typeDataFor: a type with 24 bytes of data but no case in
        // that switch gives 0 against 24 and is reported by its number.
        if (bytes > int32_t(sizeof(int32_t)) && typeDataFor(type).nativeBytes != size_t(bytes)) {
            static char missing[64];
            std::snprintf(missing, sizeof missing, "type data of ship type %d", int(type));
            report = missing;
        }
    }
    static const Blob blob{};
    // The lists and members are written as chunks behind the blob, and the save index is used by
    // the tables alone, so the three are covered here instead of in blobFields.
    const SgSpan blobExtra[] = {sgSpanOf<Blob, &Blob::lists>(blob), sgSpanOf<Blob, &Blob::members>(blob),
                                sgSpanOf<Blob, &Blob::saveIndex>(blob)};
    return report != nullptr ? report : sgTableCoverage("blob", blobFields, blobExtra, 3);
}
