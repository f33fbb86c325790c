// A digest of the whole simulation state for determinism tests: everything a
// universe tick reads or writes, so that two runs that agree on the digest
// after every tick agree on the game.
//
// It holds, in this order:
//   - the universe record's scalars (frame, time, next IDs, game-over times,
//     blob reset request, players in the game, the script pause) and random
//     streams 10 (the simulation) and 6 (the computer players);
//   - the nine player records, unit-cap counts and research (labs and
//     topics) included;
//   - every object of the all-objects and minor-objects lists in list order,
//     effects excepted: the common head, and per kind every field the tick
//     keeps (a ship's steering, order and formation slot, attack, flight
//     manoeuvre block, docking, tactics and status fields, its guns, per-gun
//     targets, attachment, salvage and dock points, ships inside, research
//     link, hyperspace record and type data);
//   - the order list with every order's fields and its ship, target, guard
//     and special-target lists; the tactics retreats and attack memory; the
//     mine formations;
//   - the dying lists, the regrowth volumes and every blob (bounds,
//     statistics, members and member lists in order);
//   - construction: the build jobs, the factories' rows, the carriers, the
//     rows' freeze, the ships the local rows finished that no job built yet;
//   - the computer players' targets and records with their known ships, their
//     production, resource and attack managers, their teams (with the
//     messages not yet taken), each team's queue of moves and current move,
//     and the named variables;
//   - the campaign's state record, the scripts' arrival hold and hyperspace
//     delay, the ships of its pending list (outside the universe, digested as
//     objects after the universe's) and of its out list;
//   - the mission script runtime: level, current and focus team, scope, the
//     mission word, the named selections, paths, points and volumes, the
//     timers; the trader the scripts set up (permissions, trade states,
//     prices, dialogue texts, lock);
//   - the current selection, the band-box pick list and the hot-key groups.
// Pointers are written as indices into those lists ("none" for null, "gone"
// for an object that is in none of them), so runs with different heap
// layouts give equal digests exactly when the simulation agrees.
//
// Left out on purpose: effects, and everything only this machine has or
// draws (camera, level of detail, draw scale, draw lists, nav lights, trails,
// the sound layer's channels and timers, the random streams of effects,
// sound and the interface);
// caches derived from digested fields (a blob's sort distance and ray reach).
//
// The rule for every later change: a record or field that the universe tick
// reads or writes is added here in the same change that adds it to the tick,
// with its own name, so that the digest keeps covering the whole state.
#pragma once
#include <cstdint>
#include <string>

// The digest as text: one line per record ("object 12 ship", "order 3",
// "blob 0", ...), each field as " name=value" with the value's bits in hex,
// so that a failing comparison names the record and field that differ.
std::string universeDigest();
// The same digest as a 64-bit hash over the same fields: cheap enough to take
// after every tick of a long run.
uint64_t universeDigestHash();
// Empty when the two digest texts are equal; otherwise the first record and
// field that differ, with both values ("object 12 ship: position.y 44fa0000
// against 44fa0001").
std::string universeDigestDifference(const std::string& first, const std::string& second);
