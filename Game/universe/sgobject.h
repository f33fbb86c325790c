// Saved-game chunks of the space objects and the collision blobs.  A save
// writes every object of the object table, each as one record chunk of its
// kind followed by the chunks of the blocks it owns, then every blob; a load
// makes each object again in table order and, once every object is loaded,
// turns the pointers between objects back in the fix-up pass.  Main thread
// only.
#pragma once
#include <cstdint>

struct UnivObject;
struct Blob;

// Chunk types of the records.
enum : int32_t {
    SG_SHIP = 0x40000010,
    SG_BULLET = int32_t(0x80000011u),
    SG_ASTEROID = int32_t(0x80000012u),
    SG_NEBULA = int32_t(0x80000013u),
    SG_DUSTCLOUD = int32_t(0x80000015u),
    SG_DERELICT = int32_t(0x80000016u),
    SG_MISSILE = int32_t(0x80000018u),
    SG_SALVAGE_STATUS = int32_t(0x80000e00u),
    SG_SHIP_GUNS = int32_t(0x80000050u),
    SG_DOCK_STATUS = int32_t(0x80000060u),
    SG_HYPERSPACE_RECORD = int32_t(0x80000070u),
    SG_SHIPS_INSIDE = int32_t(0x800000f0u),
    SG_RESEARCH_LINK = int32_t(0x80000300u),
    SG_BLOB = int32_t(0x80000040u),
    SG_TYPE_DATA = int32_t(0x80000310u),
    SG_ANIMATION = int32_t(0x80000320u),
};

// Fills the object table with what a save holds, in this order: every object
// of the all-objects list that is neither an effect nor dying (after a ship,
// the ships inside it that are not dying), then the minor objects that are
// not dying.  Fills the blob table with the blobs list.  False (with the
// reason reported) when the universe holds something that cannot be saved
// (a gas cloud).
bool sgObjTableFill();
void sgBlobTableFill();

// Every object of the object table and every blob of the blob table, each
// list after its count.
void sgObjectsWrite();
void sgBlobsWrite();
// The mirror: the objects and blobs are made and put in the tables; false
// when the file is refused (everything read so far is released).
bool sgObjectsRead();
bool sgBlobsRead();
// The fix-up passes, after the universe record and its lists are read.
void sgObjectsFix();
void sgBlobsFix();
// Releases what a refused load made of the objects and blobs (they are in
// no list yet, or in lists the caller empties).
void sgObjectsReleaseAll();
// Releases the images a load kept for its fix-up pass.
void sgObjectImagesFree();

// Null when the record tables of the objects, their blocks and the blobs
// name every field of their records (the test of the tables); otherwise the
// record and the bytes no table covers.
const char* sgObjectTablesCheck();
