// The universe: the space objects (every record begins with the common head
// UnivObject), the one universe record UnivState with its object lists and
// players, the four ID tables through which commands name objects, and the
// ship statics of every type and race.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/list.h"
#include "core/mem.h"
#include "core/vecmath.h"

struct ObjStatics;
struct ShipStatics;
struct Blob;
struct GroupOrder;
struct ShipGun;
struct MissileTrail;
struct Effect;
struct DockStaticPoint;

// Object kinds (the objtype word).
enum : uint32_t { OBJ_ShipType, OBJ_BulletType, OBJ_AsteroidType, OBJ_NebulaType, OBJ_GasType,
                  OBJ_DustType, OBJ_DerelictType, OBJ_EffectType, OBJ_MissileType };

// Races.
enum : int32_t { R1, R2, P1, P2, P3, Traders };
constexpr int32_t UNIV_RACE_COUNT = 6;
constexpr int32_t UNIV_SHIP_TYPE_COUNT = 59;
constexpr int32_t UNIV_PLAYER_RECORDS = 9;

// Ship types, in the order of their names.
enum : int32_t {
    AdvanceSupportFrigate, AttackBomber, Carrier, CloakedFighter, CloakGenerator, DDDFrigate, DefenseFighter,
    DFGFrigate, GravWellGenerator, HeavyCorvette, HeavyCruiser, HeavyDefender, HeavyInterceptor,
    IonCannonFrigate, LightCorvette, LightDefender, LightInterceptor, MinelayerCorvette, MissileDestroyer,
    Mothership, MultiGunCorvette, Probe, ProximitySensor, RepairCorvette, ResearchShip, ResourceCollector,
    ResourceController, SalCapCorvette, SensorArray, StandardDestroyer, StandardFrigate, Drone, TargetDrone,
    HeadShotAsteroid, CryoTray, P1Fighter, P1IonArrayFrigate, P1MissileCorvette, P1Mothership,
    P1StandardCorvette, P2AdvanceSwarmer, P2FuelPod, P2Mothership, P2MultiBeamFrigate, P2Swarmer, P3Destroyer,
    P3Frigate, P3Megaship, FloatingCity, CargoBarge, MiningBase, ResearchStation, JunkYardDawg, JunkYardHQ,
    Ghostship, Junk_LGun, Junk_SGun, ResearchStationBridge, ResearchStationTower,
};

// Ship classes.
enum : int32_t { CLASS_Mothership, CLASS_HeavyCruiser, CLASS_Carrier, CLASS_Destroyer, CLASS_Frigate,
                 CLASS_Corvette, CLASS_Fighter, CLASS_Resource, CLASS_NonCombat };

// Object flags (flags of the head).
enum : uint32_t {
    SOF_Rotatable = 0x1,
    SOF_Impactable = 0x2,
    SOF_DontApplyPhysics = 0x4,
    SOF_Hide = 0x80, // also: made for a cinematic
    SOF_CloakCapable = 0x100,
    SOF_Cloaked = 0x200,
    SOF_Cloaking = 0x400,
    SOF_Decloaking = 0x800, // also set when a ship that can cloak fires
    SOF_Dead = 0x1000,
    SOF_BigObject = 0x2000,
    SOF_Selectable = 0x8000,
    SOF_Resource = 0x10000,
    SOF_Hidden = 0x20000,
    SOF_AlwaysSortFront = 0x40000,
    SOF_BigShip = 0x80000,
    SOF_OwnStatics = 0x100000,
    SOF_NotBumpable = 0x200000,
    SOF_TakesDamage = 0x400000,
    SOF_Grouped = 0x800000,
    SOF_Disabled = 0x1000000,
    SOF_Crazy = 0x2000000,
    SOF_Salvaged = 0x4000000,
    SOF_Attached = 0x8000000,
    SOF_Hyperspace = 0x10000000,
    SOF_SortByOwnDistance = 0x20000000,
    SOF_HiddenBeforeHideAll = 0x80000000u,
};

// The common head of every space object.  The fields the tick reads come
// first: the first 64 bytes hold what the blob sort, the collision pass and
// the avoidance walks read of every object (kind, flags, statics, blob,
// distance in it, position, motion bits, collision centre), the motion and
// orientation follow; the drawing's and the interface's own fields (draw
// list, detail, camera and screen measures, selection) and the list node of
// all objects stand together after them, so that a pass over many objects
// meets fewer cache lines of each.
struct UnivObject {
    uint32_t objtype;
    uint32_t flags;
    ObjStatics* statics;
    uint16_t special;
    uint16_t special2;
    float blobDistance;
    Blob* blob;
    Vector3 position;
    uint16_t motionBits;
    uint16_t placed;
    Vector3 worldCollCentre;
    // Position in the saved-game object table while a game is saved or
    // loaded; trusted only when that table slot holds this object.
    int32_t saveIndex;
    Vector3 velocity;
    Vector3 force;
    Matrix3 rotation; // columns: up, right, heading
    Vector3 rotationSpeed;
    Vector3 torque;
    Vector3 worldSphereOffset;
    Vector3 worldBox[8];
    // Drawing and interface.
    ListNode drawNode;
    uint8_t lod; // written by the renderer only
    uint8_t seenBits;
    float cameraDistSq;
    Vector3 toCamera;
    void* preciseSelection;
    float screenX;
    float screenY;
    float screenRadius;
    float screenDepth;
    ListNode allNode;
};

// Kinds that weapons and blasts can hit continue the head with these.
struct ImpactObject : UnivObject {
    ListNode impactNode;
    float health;
    uint32_t spare;
    float lastCollisionTime;
};

// Resource kinds (asteroids, nebula chunks, gas and dust clouds).
struct ResourceObject : ImpactObject {
    ListNode resourceNode;
    uint16_t resourceId;
    uint16_t harvestHold;
    int32_t resourceValue;
    void* regrowthVolume;
    int32_t resourceType;
    float scale;
    void* kindData; // dust cloud look or nebula chunk record; unused by asteroids and gas clouds
    // The live collect orders aiming at it: kept by the order module as
    // orders change their type or resource target (derived from the orders).
    uint32_t collectOrders;
};

struct PlayerRecord;

// The sound layer's state of a ship: its channels (sound handles, -1 for
// none) and timers.  Set up when the ship is made (soundEventObjInit) and
// written only by the sound-event layer; nothing in the simulation reads it.
struct ShipSoundRecord {
    int32_t engineChannel;     // -2: the ship left play
    int32_t engineState;       // 2 while the engine-start event plays, 4 once flown fast since, else -1
    int32_t ambientChannel;
    int32_t damageChannel;
    int32_t activityChannel;   // beams and fields of the ship type
    int32_t hyperspaceChannel;
    int32_t speechItem;        // the ship's voice (speech layer)
    float occlusion;           // share 0..1 of the ship's screen area that nearer ships cover
    int32_t randomChannel;
    float randomNextTime;      // earliest universe time of the next random ambience
    int32_t damageEvent;       // the damage event playing; 0x401: none
    float statusReportTime;    // speech layer
    int32_t gunLoopChannel;
    int32_t gunLoopOn;         // nonzero while the gun-fire loop is wanted
    int32_t gunChannel;        // the last shot
};

// A ship's own fields; the type's private data follow the record.
struct Ship : ImpactObject {
    // The fields that the tick's passes read for every ship stand together
    // from here to enginePosition, so that a walk over all ships meets few
    // cache lines of each (univShipHotBytes).  From shipType to passiveCheck
    // they fill the 32 bytes from offset 416, which lie in one cache line
    // whether the record starts on a line or half-way (heap blocks start on
    // 32 bytes): what the blob sort, the collision pass and the move step
    // read of every ship and the avoidance walk of each member near it.  The
    // steering strengths that the controllers read follow in a line of their
    // own when the record starts on a line.
    int32_t race;
    int32_t shipType;
    Ship* dockHostRef; // the dock host while the ship flies at, hangs on or leaves it
    GroupOrder* order; // the order the ship executes (command layer)
    uint8_t moveArrived;
    uint8_t flyState; // 0 new flight, 1 turning to face the destination, 2 flying
    uint8_t enginesOff; // thrust hold: while non-zero no thrust reaches the ship
    uint8_t turnHoldFlags; // while non-zero the turning primitives report aligned at once
    uint8_t stabiliseAllowed;
    uint8_t firing;
    uint8_t recentAttackerTicks;
    uint8_t passiveCheck;
    void* attach;
    GroupOrder* formationOrder;
    uint32_t flags2;
    uint32_t flags3;
    int32_t tactics; // 0 Evasive, 1 Neutral, 2 Aggressive
    Vector3 ownDestination;
    int32_t dodging; // 1 while a dodge runs
    float dodgeTime; // end of the running dodge leg, or the time before which no new dodge starts
    float speedBurstTime; // end of the speed burst, then of its cool-down
    float deathTime;
    float fuel;
    float descendFactor; // 0 none; +-1/|height at the start|, negative: bearing not tracked
    float thrustStrength[6];
    float rotStrength[6];
    float turnSpeed[3];
    int32_t tacticalOrderState;
    ListNode shipsNode;
    PlayerRecord* owner;
    UnivObject* target; // current attack target
    Ship* attackerThisTick;
    Ship* movingAsideFor;
    void* researchLink;
    uint8_t* typeData;
    void* animation;
    void* hyperspaceRecord;
    void* engineTrails[4];
    int32_t typeDataSize;
    float lastRepairTime;
    uint16_t shipId;
    uint16_t hotkeyBits;
    uint8_t stabiliseState;
    uint8_t stabiliseCountdown;
    uint8_t recentObjectTicks;
    uint8_t moveAsideState; // going, waiting, returning
    Vector3 moveStart;
    Vector3 engineOffset; // rotation x the statics' engine nozzle position
    Vector3 enginePosition; // position + engineOffset
    // The rest: fields of the rules that run for some ships or some ticks.
    void* salvageStatus;
    uint8_t dockingState[2];
    void* dockingData;
    uint32_t orderState[8];
    void* navLightStatus;
    // Game time of the last order the local player gave it (this machine's
    // interface only; nothing in the simulation reads it).
    float orderTime;
    // The ship's formation slot: along the leader's up, right and heading
    // axes (a sphere's: world x, y, z from its centre), and for a sphere the
    // unit vector from the centre towards the slot.
    Vector3 formationOffset;
    Vector3 formationDirection;
    void* gunTargets;   // {s32 count; target[count]} for ships that aim each gun
    Ship* pairLeader;   // the ship this one flies as wingman for
    Ship* wingman;
    uint16_t manoeuvreRuns;
    uint16_t manoeuvreKind;
    // The running flight manoeuvre (0 none), its self-sized state block and
    // phase, the fighter behaviours' flags word, and 1 while a formation
    // member copies its leader's manoeuvre.
    int32_t flightmanNumber;
    void* flightmanData;
    uint8_t flightmanState;
    int32_t flightmanFlags;
    int32_t flightmanCopying;
    uint16_t attackEvents;
    uint8_t attackPhase;
    uint8_t manoeuvreSide;
    // The kamikaze run's state and the point it first flies out to, whether
    // a whip strafe began above its target, and when the ship last decloaked.
    uint8_t kamikazeState;
    uint8_t whipAbove;
    Vector3 kamikazeRunOut;
    float decloakTime;
    float haltUntil;
    Vector3 flyOnStart;
    int32_t hyperspacePinged;
    // Docking (dockHostRef above): the host chosen and the host whose busy
    // count includes the ship.
    int32_t dockAbortService;
    uint8_t dockState; // state of the host's dock procedure
    Ship* dockHost;
    Ship* dockBusyHost;
    Vector3 dockArrivalOffset; // ship position - host position when the approach ended
    uint8_t dockPhase;         // 0 approach, 1 procedure, 2 back to the arrival point, 3 finished
    uint8_t launchState;       // state of the host's launch procedure
    int8_t dockPointIndex;     // the reserved point of the host; -1 none, -2 freed while still flying in
    int32_t dockRetireWait;    // one-tick wait of a retiring ship before it reserves a bay
    DockStaticPoint* dockPoint;
    void* dockData;                 // the procedure's block; its first s32 is its size
    const int8_t* launchCandidates; // launch points the launch procedure chooses from, ending with -1
    // Resource collection: the harvest procedure (-1 none, 0 approach,
    // 1 circling), its state, a byte the computer player reads, the beam's sound.
    int8_t harvestProc;
    uint8_t harvestState;
    uint8_t harvestAiState;
    int32_t beamSound;
    // Flying to a point and moving aside.
    Vector3 moveAsideReturnPoint; // where the ship was when it began to move aside
    Vector3 moveAsideDestination; // the aside point
    uint16_t dodgeDirection; // thrust direction of the dodge leg
    int32_t dodgePhase;      // 0 first leg, 1 second leg
    float forcedSpeed;       // top speed a mission script set (flags2 SHIP2_ForcedSpeed)
    int32_t retaliateChatterAlt;
    float retaliateChatterTime; // no retaliation chatter before this time
    float birthTime;
    uint32_t animState[9]; // mesh animation state (render/shipanim.h)
    int32_t carriedResources;
    float damageFlashTime; // game time of the last damage taken, 0 none (the renderer's flash)
    float drawScale; // written by the renderer only
    Ship* recentAttacker;
    UnivObject* recentObject;
    uint8_t doorLocked;    // set once a mothership's door holds the ship at its door point
    uint8_t colourScheme;
    uint8_t hitBits;
    uint8_t lossCounted; // 1 once the ship's loss reached the unit caps and research
    uint32_t seenByPlayers;
    uint32_t seenLastTick;
    int32_t deathCause;
    int32_t killerPlayer; // 99: none
    float lastFiredTime;
    float damageMultiplier; // gun damage factor a mission script set, with flags2 SHIP2_DamageMultiplied
    ShipSoundRecord soundRecord;
    Effect* beamEffect; // the running harvest, repair or salvage beam; null when none
    void* guns;
    void* dockStatus;
    void* shipsInside;
    void* gunBindings;
    void* cloudLightning[2];
    float wreckTime; // a kept wreck: the universe time it leaves at; 0 for any other ship
    float wreckHideTime; // a kept wreck: the universe time it is hidden at; 0 for none (or done)
    // The running damage effects by level (light, heavy, dying; 1, 2 and 1
    // slots used; Effect records): this machine's own, saved as blanks and
    // never digested.
    void* damageEffects[3][3];
    int8_t salvagerCount[8]; // salvagers of each player that chose it as their prize
};

// The bytes from a ship record's start to the end of its hot fields: what a
// walk over all ships asks the processor for ahead of the ship it works on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(Ship, shipType) == 416 && offsetof(Ship, passiveCheck) == 447,
              "the fields every pass reads of a ship fill the 32 bytes from offset 416");
#pragma GCC diagnostic pop
inline size_t univShipHotBytes(const Ship* ship)
{
    return size_t(reinterpret_cast<const char*>(&ship->enginePosition + 1) - reinterpret_cast<const char*>(ship));
}

// Asks the processor for the lines of a ship record that the order steps
// read and write: the object head up to its drawing fields, and the span
// from health to the end of the hot fields.  The drawing and interface fields
// between the two (draw list, camera and screen measures, selection, the
// lists of all and of impactable objects) are left out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
[[gnu::always_inline]] inline void univShipPrefetch(const Ship* ship)
{
    constexpr size_t head = offsetof(Ship, drawNode);
    constexpr size_t health = offsetof(Ship, health);
    constexpr size_t hotEnd = offsetof(Ship, enginePosition) + sizeof(Vector3);
    static_assert(head == offsetof(Ship, worldBox) + sizeof(Ship::worldBox) &&
                      health == offsetof(Ship, impactNode) + sizeof(ListNode),
                  "only the drawing and interface fields and the two list nodes lie between the two spans");
    const auto* record = reinterpret_cast<const char*>(ship);
    memPrefetch(record, head);
    memPrefetch(record + health, hotEnd - health);
}
#pragma GCC diagnostic pop

// A derelict: the motion and status fields of a ship, then its own.
struct Derelict : ImpactObject {
    float thrustStrength[6];
    float rotStrength[6];
    float turnSpeed[3];
    void* attach;
    void* salvageStatus;
    Ship* dockHostRef; // the host a salvaged derelict is handed to, from the hand-over until it is taken in
    void* navLightStatus;
    ListNode derelictNode;
    float birthTime;
    int32_t ambientChannel; // the sound layer's handles (-1 at creation: none) and
    int32_t randomChannel;  // the earliest universe time of its next random sound
    uint16_t derelictId;
    uint8_t colourScheme;
    int32_t derelictType;
    float randomNextTime;
    float wreckTime; // a kept wreck: the universe time it leaves at; 0 for any other derelict
    float wreckHideTime; // a kept wreck: the universe time it is hidden at; 0 for none (or done)
    int8_t salvagerCount[8]; // salvagers of each player that chose it as their prize
};

// An effect: an effect definition's running instance.  The particle systems,
// the variable area, the key scratch and the key stamps follow the record.
struct Effect : UnivObject {
    ListNode effectNode;
    uint32_t state; // bits 0-3 steps since deletion was asked for; 0x10 drawn once
    UnivObject* owner; // the object it follows or acts on; null when free
    float scale;
    int32_t attachedChildren;
    float elapsedTime; // negative while a start delay runs
    float drag;
    float spin;
    float spinChange;
    uint8_t* variables;
    uint8_t* keyScratch;
    uint8_t* keyStamps;
    int32_t partSystemCapacity;
    int32_t partSystemCount;
    void** partSystems;
};

// A gun's shot: a projectile, a plasma bomb or a beam.
struct Bullet : UnivObject {
    ListNode bulletNode;
    Vector3 direction; // unit, world
    Vector3 lengthVec; // direction x length
    float length;
    float travel;     // distance moved per universe tick
    float beamLength; // current length of a beam
    int32_t bulletType; // the gun's bullet kind, 3 for a bullet that stays put, 4 in a burst attack
    int32_t soundType;
    float age; // seconds since firing
    float timeToLive;
    Ship* owner;
    ShipGun* gun;
    UnivObject* target;
    uint32_t colour; // packed, red in the low byte
    float mass;
    void* hitEffect; // the gun's hit-effect list (an EtgEventList), by level of detail
    Effect* bulletEffect;
    float damage;
    float fullDamage;
    uint32_t reserved[2];
    PlayerRecord* player;
};

// Missile kinds: a mine is a missile of kind MISSILE_Mine.
enum : int32_t { MISSILE_Regular, MISSILE_Mine };

// A missile or a mine.
struct Missile : ImpactObject {
    float thrustStrength[6];
    float rotStrength[6];
    float turnSpeed[3];
    void* attach;
    MissileTrail* trail; // null for mines
    uint32_t reserved[3];
    ListNode missileNode;
    int32_t missileType;
    int32_t soundType;
    int32_t race;
    float maxTravel; // top speed x tick length: the ray of the weapon pass
    float age;
    float timeToLive;
    PlayerRecord* player;
    Ship* owner;
    UnivObject* target;
    void* hitEffect; // the gun's hit-effect list (an EtgEventList), by level of detail
    float damage;
    int32_t lossChecks;
    uint16_t missileId;
    int32_t mineState;
    Vector3 placePoint;
    int32_t forced;
    ListNode groupNode;
    void* group;
    uint32_t formationWords[2];
    uint8_t colourScheme;
};

// Death causes kept in every ship.
enum : int32_t {
    DEATH_WeaponHit = 666, DEATH_Blast = 667, DEATH_Kamikaze = 668, DEATH_Collision = 777,
    DEATH_Unknown = 999, DEATH_UniverseRemoved = 1000, DEATH_Retired = 1001, DEATH_MissionChange = 1003,
    DEATH_Captured = 1004,
};

// A player's research (the research module's; saved with the player).
// A lab slot: state 0 no lab, 1 idle, 2 researching (topic set), 3 start
// requested by this machine's screen in a network game (no topic yet).
constexpr int32_t RESEARCH_LABS = 6;
enum : int32_t { LAB_NONE = 0, LAB_IDLE = 1, LAB_RESEARCHING = 2, LAB_START_REQUESTED = 3 };
// A technology being researched: one per technology and player, in the
// player's topic list in the order started.
struct ResearchTopic {
    ListNode node;
    int32_t technology;
    int32_t labs;     // labs working on it, 1 to 6
    float timeLeft;   // research steps left at one lab
};
struct ResearchLab {
    int32_t state;
    ResearchTopic* topic;
};
struct PlayerResearch {
    uint32_t researched;     // bit t: technology t researched
    int32_t flag;            // nonzero: the research step advances this player
    const int32_t* depTable; // the player's dependency table (96 entries)
    LinkedList topics;
    ResearchLab labs[RESEARCH_LABS];
};

struct PlayerRecord {
    Ship* mothership;
    int32_t resourceUnits;
    int32_t race;
    int32_t state; // 0 playing, 1 out of the game
    void* aiPlayer;
    uint32_t autoLaunch;
    uint16_t index;
    uint8_t outMark;
    uint8_t bountyLevel;
    float startTime;
    int32_t capTotal;
    int32_t capByType[UNIV_SHIP_TYPE_COUNT];
    int32_t capByClass[9];
    PlayerResearch research;
    uint16_t allies;
    uint16_t allianceRequest;
    uint32_t allianceRequestFrame;
    int32_t startFleetValue;
};

// A player's game statistics (229 words).
struct GameStatsPlayer {
    float timeEliminated;    // 0 while playing
    int32_t eliminationCause; // 0 defeated, -1 dropped out, 1 mothership captured, 2 mission lost
    int32_t totalGained;
    int32_t ruCollected;
    int32_t ruSpent;
    int32_t ruGiven;
    int32_t ruReceived;
    int32_t ruGenerated;
    int32_t ruInjected;
    int32_t ruByBounties;
    int32_t fleetValue;
    int32_t shipsAcquired;
    int32_t acquiredByType[UNIV_SHIP_TYPE_COUNT];
    int32_t acquiredByClass[9];
    int32_t kills;
    int32_t killsValue;
    int32_t killsByType[UNIV_SHIP_TYPE_COUNT];
    int32_t killsByClass[9];
    int32_t losses;
    int32_t lossesValue;
    int32_t lossesByType[UNIV_SHIP_TYPE_COUNT];
    int32_t lossesByClass[9];
    float damageAgainst[UNIV_PLAYER_RECORDS];
};
static_assert(sizeof(GameStatsPlayer) == 916);

// The one universe record; reset at every game start, mission change and load.
struct UnivState {
    LinkedList orders;
    LinkedList drawList;
    LinkedList nearMinorList;
    int32_t drawListFrozen;
    float step; // 1/16 s
    float time;
    float worldSize;
    LinkedList allObjects;
    LinkedList minorObjects;
    LinkedList effects;
    LinkedList ships;
    LinkedList bullets;
    LinkedList resources;
    LinkedList derelicts;
    LinkedList impactable;
    LinkedList missiles;
    LinkedList mineFormations;
    LinkedList dyingResources;
    LinkedList dyingDerelicts;
    LinkedList dyingShips;
    LinkedList dyingMissiles;
    LinkedList blobs;
    LinkedList retreats;
    LinkedList attackMemory;
    LinkedList regrowthVolumes;
    void* starShell;
    uint32_t frame;
    uint32_t backgroundColor;
    uint16_t nextResourceId;
    uint16_t nextDerelictId;
    uint16_t nextShipId;
    uint16_t nextMissileId;
    float gameOverAnnounceTime;
    float gameOverTime;
    int32_t lastInjectionFrame;
    uint16_t levelShipTypeValues[UNIV_SHIP_TYPE_COUNT]; // cleared by each level's object pass
    int32_t bountiesChecked;
    int32_t bountySize; // the game's bounty size (net/bounty.h)
    // Crates (net/crates.h): crates in the universe, and the universe time
    // gathered since the last attempt to add one.
    int32_t crateCount;
    float crateCheckTime;
    // Statistics totals of the game.
    int32_t statsReserved[2];
    int32_t shipsKilledTotal;
    int32_t fleetValueTotal;
    int32_t killedValueTotal;
    int32_t lostValueTotal;
    int32_t collectedTotal;
    int32_t statsReserved2[2];
    int32_t startingResources;
    GameStatsPlayer stats[UNIV_PLAYER_RECORDS];
    int32_t blobResetRequest; // nonzero: the next blob rebuild starts from no blobs
    uint16_t numPlayers;
    uint16_t curPlayerIndex;
    PlayerRecord* curPlayer;
    PlayerRecord players[UNIV_PLAYER_RECORDS];
    UnivObject* worldRender[3];
};

extern UnivState universe;

// ID tables: a 16-bit ID to its object.
struct UnivIdTable {
    uint32_t count; // number of slots
    void** slots;
};

void univIdTableInit(UnivIdTable* table);
void univIdTableFree(UnivIdTable* table);
void univIdTableReset(UnivIdTable* table);
// Stores the object under the ID, growing the table by 250 slots at a time;
// a taken slot is fatal ("Obj with this ID %d already exists").
void univIdTableSet(UnivIdTable* table, uint16_t id, void* object);
void univIdTableRemove(UnivIdTable* table, uint16_t id);
// The object, or null when the ID lies beyond the table.
void* univIdTableGet(const UnivIdTable* table, uint16_t id);

// A saved game's ID-table chunk: the slot count and each slot's object
// index (-1 empty).  The read replaces the table; a slot whose object is not
// of the table's kind or does not carry the slot's ID, or a count beyond the
// 16-bit IDs, refuses the file (the table is then empty).
void univIdTableWrite(const UnivIdTable* table);
void univIdTableRead(UnivIdTable* table);

// The four tables: ships, resources, derelicts and missiles.
extern UnivIdTable univShipIds, univResourceIds, univDerelictIds, univMissileIds;
void univIdTablesInit();
void univIdTablesFree();
void univIdTablesReset();

// Ships inside hosts: the first host of the ships list whose inside list
// holds the ship (null when none), and whether the host holds it (0 when the
// host keeps no inside list).
Ship* univShipHoldingShip(const Ship* ship);
int32_t univShipHoldsShip(const Ship* ship, const Ship* host);

// Look-ups by ID; a ship removed from view is found only with includeRemoved.
Ship* univShipFromId(uint16_t id, bool includeRemoved);
ResourceObject* univResourceFromId(uint16_t id);
UnivObject* univDerelictFromId(uint16_t id);
UnivObject* univMissileFromId(uint16_t id);

// Ship statics by type and race.  Each race owns a contiguous range of types.
int32_t univRaceFirstType(int32_t race);
int32_t univRaceLastType(int32_t race);
// Bit per race (bit 0 R1 .. bit 5 Traders) that has the ship type.
uint16_t univShipTypeRaceMask(int32_t type);
// The record of (type, race) without checks: callers pass a type of the race.
ShipStatics* univShipStatics(int32_t type, int32_t race);
// Null for a race or type out of range, a type outside the race's range or a
// record that is not loaded.
ShipStatics* univShipStaticsIfLoaded(int32_t type, int32_t race);
// univShipStatics, fatal "Ship %s %s not loaded" (race, type) when not loaded.
ShipStatics* univShipStaticsChecked(int32_t type, int32_t race);
// The lowest race that has the type; R1 when none has it.
int32_t univFirstRaceOfShipType(int32_t type);

// The ID of an object among its kind (ship, resource, derelict or missile
// ID); none for any other kind.
uint32_t univObjectKindId(const UnivObject* object, uint32_t none);

// Makes players[index] the local player and raises the blob reset request
// (blobs kept across a rebuild count friends for the player before).
void univCurPlayerSet(uint16_t index);
