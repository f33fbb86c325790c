// Ship attachment: a rider (a ship, or a derelict towed by a salvage ship)
// stops flying by itself and keeps the pose it had relative to its host ship
// when it was attached.  The ship pass of the tick moves riders after every
// other ship has moved.  Main thread only, inside universe ticks.
#pragma once

#include "core/vecmath.h"

struct UnivObject;
struct Ship;

// Owned by the rider through its attach field; flag SOF_Attached is set while
// it exists.
struct ShipAttachment {
    Ship* host;
    Matrix3 relRotation; // the rider's rotation in the host's frame
    Vector3 relPosition; // the rider's offset from the host, in the host's frame
};

// Attaches the rider (a ship or a derelict) to the host in its current pose.
// A rider that is still attached is released from its old host first.
void attachShipTo(UnivObject* rider, Ship* host);
// Ends the attachment; nothing when the rider has none.
void attachShipRelease(UnivObject* rider);
// The tick step of a rider: its own physics step, then the pose and velocity
// from the host (rotation speed and everything else the physics step changed
// stay).
void attachShipFollow(UnivObject* rider);
// The attachment record of a ship or derelict, or null.
ShipAttachment* attachRecord(const UnivObject* rider);
