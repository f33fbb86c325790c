// Sensor pings, in part a stand-in until the module is built: pulsing rings on
// the sensors map that follow an object or mark a point.  Each ping sits in one
// list; the ping task evaluates every ping through its own callback at the
// ping's evaluation period, and the callback decides when the ping ends.  The
// drawing, the legend and the battle and labelled kinds are not built
// yet (the battle scan is only logged).  Main thread only.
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
// Adds battle pings for ships under attack, over the collision blobs.
void pingBattleScan();
// A new-ship ping at the point (red, ends after 2 s): a factory finished a batch.
void pingNewShipAdd(const Vector3* point);
// Adds a sensors ping with the label ("Anomaly") for a derelict; not built
// yet (logged).
void pingAnomalyAdd(const char* label, UnivObject* object);
// A ping with the label at a point, and one around the listed ships; not
// built yet (logged).
void pingPointAdd(const char* label, const Vector3* point);
void pingShipsAdd(const char* label, const SelectionList* ships);
// Removes the pings with the label; the number removed.  Not built yet: no
// ping carries a label, so 0.
int32_t pingRemoveByLabel(const char* label);
// Frees every ping.
void pingAllRemove();

// Resets the ping timers for a game.
void pingTimesReset();
