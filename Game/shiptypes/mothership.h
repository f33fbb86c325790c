// Motherships: stand-in until the ship type is built.  The first-race
// mothership's door: the point, frame and pose of a ship passing it, and the
// ship that uses it (kept in the mothership's type data).
#pragma once

#include "core/vecmath.h"

struct Ship;

// The mothership's per-ship record.
struct MothershipData {
    Ship* doorUser;
};

// The door point of the host for the ship, a frame of three axes and the
// heading and up the ship must have there.  Stand-in: the point lies below
// the host by its collision radius; the frame is (heading, right, -up) and
// the pose the host's own.
void mothershipDockPointCompute(const Ship* host, const Ship* ship, Vector3* point, Vector3 frame[3],
                                Vector3* heading, Vector3* up);
void mothershipDoorUserSet(Ship* host, Ship* ship);
void mothershipDoorUserClear(Ship* host);
// The ship using the door, or null.
Ship* mothershipDoorUser(const Ship* host);
// Each tick of the mothership's animation: brings the door user to the
// door.  Stand-in: nothing moves; the door user is returned.
Ship* mothershipDoorUpdate(Ship* host);
