// A digest of the whole universe for determinism tests: every object of the
// all-objects list in list order (kind, flags, every motion, rotation and
// collision field, blob membership, and the scalar fields of ships, with
// their flight manoeuvre blocks and per-gun targets, resources, derelicts,
// bullets and missiles), the order list (type, flags, ship, target and guard
// lists, formation, fly-on and tactics fields), the four dying lists (object
// and explosion kind of every notice), the tactics retreats and attack
// memory, and every blob (bounds, statistics, members in order).  Pointers
// are written as list indices, so two runs with different heap layouts give
// equal digests exactly when the simulation agrees.
#pragma once
#include <string>

// The digest of the universe as it stands, one text line per record, so that
// a failing comparison shows the first record that differs.
std::string universeDigest();
