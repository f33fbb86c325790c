// Sensor pings: pulsing rings on the sensors map that follow an object or
// mark a point.  Each ping sits in one list; the ping task evaluates every
// ping through its own callback at the ping's evaluation period, and the
// callback decides when the ping ends.  Labelled pings (the ones mission
// scripts and the level place) are saved with the game; the tunables come
// from "ping.script".  ping: the list, the task, the kinds and the labelled
// pings; pingsave: their saved section; pingdraw: the rings and their pulse
// sounds; pinglegend: the tactical overlay's legend on the sensors map;
// pingbattle: the battle pings.  Main thread only.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/vecmath.h"

struct SelectionList;

struct UnivObject;
struct Ping;

// Ping kinds (one bit each).
enum : uint32_t {
    PING_PROXIMITY = 0x1,
    PING_NEW_SHIP = 0x2,
    PING_ANOMALY = 0x4,
    PING_BATTLE = 0x8,
    PING_HYPERSPACE = 0x10,
};

// Evaluation callback: (ping, its other value, its user data, event) -> non-zero
// ends the ping.  Event 0 is the periodic evaluation; event 1 means that
// pingDyingObject is leaving the universe.
using PingEvaluateFn = int32_t (*)(Ping* ping, void* other, void* userData, int32_t event);

// A ping; the user data (userDataLength bytes) follow the record in the same
// heap block.
struct Ping {
    ListNode node;
    uint32_t colour;       // packed colour, red in the low byte
    float size;            // ring radius at the end of a pulse, world units
    float minSize;         // ring radius at the start of a pulse
    float minScreenSize;   // smallest drawn radius, in units of half the screen width
    Vector3 position;      // copied from the owner while one is attached
    UnivObject* owner;     // the object the ping follows, or null
    float creationTime;    // universe time
    float pulseDuration;   // seconds a ring grows
    float pulsePause;      // seconds between two rings
    float evaluatePeriod;  // seconds between two evaluations
    float lastEvaluation;  // universe time
    PingEvaluateFn evaluate;
    int32_t userDataLength;
    void* other;           // handed to the callback
    float cameraDistanceSq;
    uint32_t kind;
};

// The object being removed while pingOwnerDied runs; null otherwise.
extern UnivObject* pingDyingObject;

// Starts the ping task (every 0.5 s), which runs pingsEvaluate.
void pingInit();
void pingExit();
// A new ping at the end of the ping list, at the owner's position when an
// owner is given, else at point: white, size 1, minimum size 0, screen size
// 10, pulses of 1 s without pause, evaluated every 0.5 s, kind 0.  Its user
// data (zeroed) are returned through outUserData when that is given.
Ping* pingNew(const Vector3* point, UnivObject* owner, PingEvaluateFn evaluate, void** outUserData,
              int32_t userDataLength, void* other);
// One run of the ping task: every ping whose evaluation period has passed is
// evaluated (event 0); a ping whose callback asks for it ends.
void pingsEvaluate();
// An object dies or leaves: pings following it stay at its last position and
// are detached; then every ping with an other value or user data is
// evaluated with event 1, and ends when its callback asks for it.
void pingOwnerDied(UnivObject* object);
// The first ping in the list, or null; the next one after ping, or null.
Ping* pingFirst();
Ping* pingNext(const Ping* ping);
// The battle frames of the universe tick: unless a battle ping exists, each
// collision blob with a ship firing or under attack is split into fights of
// the ships taking part (pingBattleShipFilter), and each fight gets a battle
// ping at its centre, of its radius, whose user data is its PingBattle
// record (chatter.h) with the targets of its attack orders added.
void pingBattleScan();
// A ship takes part in a fight: in play, of a type that raises battle pings,
// and firing or attacked lately by a ship not of the local player.
struct Blob;
int32_t pingBattleShipFilter(Blob* source, UnivObject* object);
// A battle ping's one evaluation: the chatter judges the battle and the ping
// ends.  A ship of the record leaving counts for its side's losses and
// leaves the record; the ping ends with its last ship.
int32_t pingBattleEvaluate(Ping* ping, void* other, void* userData, int32_t event);
// A new-ship ping at the point (red, ends after 2 s): a factory finished a batch.
void pingNewShipAdd(const Vector3* point);
// Labelled pings, with the anomaly settings of "ping.script" and kind
// PING_ANOMALY: one attached to the object (which it names as its other
// value), staying at the object's last position when it leaves; one at a
// point; one around a copy of the listed ships that follows their centre and
// ends with the last of them.  The label is copied (at most
// PING_LABEL_CAPACITY - 1 characters); a null label counts as "".
constexpr int32_t PING_LABEL_CAPACITY = 64;
Ping* pingAnomalyAdd(const char* label, UnivObject* object);
Ping* pingPointAdd(const char* label, const Vector3* point);
Ping* pingShipsAdd(const char* label, const SelectionList* ships);
// The label of a labelled ping, null for the other kinds.
const char* pingLabel(const Ping* ping);
// The ships a labelled ping follows (an empty list for anomaly and point
// pings), null for the other kinds.
const SelectionList* pingShips(const Ping* ping);
// Ends every labelled ping whose label equals the text exactly; the number
// ended.
int32_t pingRemoveByLabel(const char* label);
// Ends the first ping attached to the object; whether there was one.
bool pingRemoveByObject(const UnivObject* object);
// The first ping with that callback, or null.
Ping* pingFindByCallback(PingEvaluateFn evaluate);
// The evaluation of labelled pings: a ship list's ping moves to the ships'
// centre; event 1 ends a ping still attached to the leaving object, and one
// whose list lost its last ship.
int32_t pingLabelEvaluate(Ping* ping, void* other, void* userData, int32_t event);

// The saved section: the number of labelled pings, then each as its 88-byte
// record (objects as saved-object indices) with its label and, when it has
// user data, its ship list as a selection chunk.  Other pings are not saved.
// pingLoad is false (the pings read so far freed) for a refused section.
void pingSave();
bool pingLoad();

// Draws the rings over the sensors map (2-D mode) and plays the pulse sound
// of a kind when one of its rings starts growing again.
struct Camera;
struct Matrix4;
struct PrimRect;
void pingsDraw(const Camera* camera, const Matrix4* modelView, const Matrix4* projection, const PrimRect* rect);
// Frees every ping.
void pingAllRemove();

// Forgets when each kind of ping was last seen by the tactical overlay's
// legend (at start-up and game start).
void pingTimesReset();

// "ping.script" (per program): how the pings of a kind look and how often
// they are evaluated; the screen sizes in units of half the screen width
// once read.
struct PingLook {
    uint32_t colour;
    float size, minSize, duration, pause, period, minScreenSize;
};
struct PingTweaks {
    PingLook anomaly = {0xFFFFFFFFu, 1000.0f, 100.0f, 1.0f, 0.25f, 2.0f, 0.0f};
    PingLook battle = {0xFF0000FFu, 0.0f, 100.0f, 0.5f, 0.15f, 2.0f, 0.0f}; // size: the fight's radius
    PingLook newShip = {0xFF0000FFu, 1000.0f, 100.0f, 0.5f, 0.15f, 2.0f, 0.0f};
    float lingerTime = 2.0f;
};
extern PingTweaks pingTweaks;
