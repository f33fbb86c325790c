// Saved games: the chunk stream's forms and its refusals, the random streams
// and ID tables in a save, the header and body of a whole file, and a save
// whose write fails part-way.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ai/aivar.h"
#include "audio/soundevent.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/maingame.h"
#include "core/rng.h"
#include "core/sgchunk.h"
#include "ingame/cm.h"
#include "ingame/sm.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "render/camera.h"
#include "script/sp.h"
#include "universe/savegame.h"
#include "universe/sgobject.h"
#include "universe/sgtable.h"
#include "universe/sguniv.h"
#include "universe/staticsload.h"
#include "universe/otherstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "orders/tactics.h"
#include "universe/bob.h"
#include "universe/univtick.h"
#include "tests/support/digest_scenarios.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tweak_kept.h"
#include "tests/support/universe_digest.h"
#include "tests/support/test_universe.h"

namespace {

// A saved game under the data folder's "SavedGames", removed afterwards.
class SaveName {
public:
    // The process ID keeps test processes that run side by side from writing the same file, and
    // the tag separates the files one test holds at the same time. If the folder exists already,
    // mkdir fails, which does not matter here.
    explicit SaveName(const char* tag)
    {
        mkdir(OV_BINARY_DIR "/data/SavedGames", 0755);
        name_ = "SavedGames\\test-" + std::to_string(getpid()) + "-" + tag;
    }
    // Setting OV_KEEP_SAVES in the environment leaves the files in place for a look afterwards.
    ~SaveName()
    {
        if (getenv("OV_KEEP_SAVES") == nullptr) {
            fileRemove(name_.c_str());
        }
    }
    const char* name() const { return name_.c_str(); }
    // name() is the form the game's own file calls take, relative to the base path and with a
    // backslash. Plain file functions need this one: the folder of the data in front and the
    // backslashes turned into slashes.
    std::string disk() const
    {
        std::string path = OV_BINARY_DIR "/data/" + name_;
        for (char& c : path) {
            c = c == '\\' ? '/' : c;
        }
        return path;
    }

private:
    std::string name_;
};

// The bytes of a chunk stream that body() writes.
std::string streamOf(void (*body)())
{
    // body is a plain function pointer, and only a lambda without captures converts to that. Tests
    // whose lambda needs outside data therefore keep it in static variables, like tables and saved
    // below. The bytes are read before the folder goes out of scope.
    TempFolder folder;
    const std::string path = folder.path() + "/stream";
    EXPECT_TRUE(sgWriteFile(path.c_str(), body));
    return readWholeFile(path);
}

// Writes the low byte first, whatever the machine's own order: 0x64636261 becomes the letters a,
// b, c, d.
void wordAppend(std::string* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes->push_back(char(uint8_t(value >> (8 * i))));
    }
}

// A chunk is a type word, a size word and the data. The size counts the data alone, so an integer
// with its 4 bytes takes 12 in the stream.
std::string chunkOf(int32_t type, const std::string& data)
{
    std::string bytes;
    wordAppend(&bytes, uint32_t(type));
    wordAppend(&bytes, uint32_t(data.size()));
    return bytes + data;
}

// A stream starts with the version word; sgReadBegin refuses one that starts with another word.
std::string versioned(const std::string& chunks)
{
    std::string bytes;
    wordAppend(&bytes, SG_VERSION);
    return bytes + chunks;
}

// The reader is handed a pointer and a size, so callers hold the bytes in a named string until
// sgReadEnd; a temporary would be gone after this call.
void readFrom(const std::string& bytes)
{
    ASSERT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace

TEST(SaveChunks, EveryFormReadsBackAsWritten)
{
    const std::string bytes = streamOf([] {
        sgIntWrite(-5);
        sgStringWrite("Sample2");
        sgStringWrite(nullptr);
        const uint8_t block[3] = {1, 2, 3};
        sgBlockWrite(block, 3);
        const int32_t values[3] = {7, -1, 0};
        sgIndexArrayWrite(SG_SELECTION, values, 3);
    });
    // The version word, then the chunks with 8 bytes of header each: the integer 8 + 4, the string
    // 8 + 7 letters and its zero, the null string 8 with no data, the block 8 + 3, the selection 8
    // + a count word + 3 entries of 4. Together 75 bytes.
    ASSERT_EQ(4u + 12 + 16 + 8 + 11 + 24, bytes.size());
    readFrom(bytes);
    EXPECT_EQ(-5, sgIntRead());
    // Exactly large enough for the seven letters and the zero. The refusal test below reads one
    // letter more into a buffer of this size.
    char text[8];
    EXPECT_TRUE(sgStringReadInto(text, sizeof text));
    EXPECT_STREQ("Sample2", text);
    EXPECT_EQ(nullptr, sgStringReadAlloc()) << "a null string";
    uint8_t block[3];
    EXPECT_TRUE(sgBlockReadInto(block, 3));
    EXPECT_EQ(3, block[2]);
    int32_t count;
    const uint8_t* values = sgIndexArrayRead(SG_SELECTION, 3, &count);
    ASSERT_NE(nullptr, values);
    EXPECT_EQ(3, count);
    EXPECT_EQ(-1, sgIndexAt(values, 1));
    EXPECT_TRUE(sgReadAtEnd());
    // Running out of chunks is not damage to this reader: it returns false and leaves the stream
    // unfailed, so a caller can ask whether one more integer follows.
    int32_t extra;
    EXPECT_FALSE(sgIntReadChecked(&extra)) << "the end of the file is allowed there";
    EXPECT_FALSE(sgReadFailed());
    sgReadEnd();
}

TEST(SaveChunks, DamagedChunksAreRefusedAndTheRefusalSticks)
{
    const std::string four = std::string("\x01\x00\x00\x00", 4);
    struct Row {
        const char* what;
        std::string chunks;
        int read; // 0 integer, 1 string into 8 bytes, 2 block of 3, 3 selection of at most 4
    };
    // The header is 8 bytes, so a cut at 6 falls inside the size word and a cut at 10 leaves two
    // of the four data bytes. The last row is well formed, with five entries for a count of 5, and
    // fails only because the caller allows four.
    const Row rows[] = {
        {"cut in the header", chunkOf(SG_INTEGER, four).substr(0, 6), 0},
        {"cut in the data", chunkOf(SG_INTEGER, four).substr(0, 10), 0},
        {"integer one byte long", chunkOf(SG_INTEGER, four + "x"), 0},
        {"integer of another type", chunkOf(SG_BLOCK, four), 0},
        {"negative size", chunkOf(SG_INTEGER, "").substr(0, 4) + std::string("\xff\xff\xff\xff", 4) + four, 0},
        {"string without its zero", chunkOf(SG_STRING, "abc"), 1},
        {"string with a zero inside", chunkOf(SG_STRING, std::string("a\0b\0", 4)), 1},
        {"string beyond the buffer", chunkOf(SG_STRING, std::string("abcdefgh") + '\0'), 1},
        {"block one byte short", chunkOf(SG_BLOCK, "ab"), 2},
        {"count beyond the chunk", chunkOf(SG_SELECTION, std::string("\x02\x00\x00\x00", 4) + four), 3},
        {"negative count", chunkOf(SG_SELECTION, std::string("\xff\xff\xff\xff", 4)), 3},
        {"count beyond the list", chunkOf(SG_SELECTION, std::string("\x05\x00\x00\x00", 4) + std::string(20, '\0')),
         3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A cut stays the file's end; any other damage has a good chunk after it.
        const bool cut = std::strncmp(row.what, "cut", 3) == 0;
        // The good chunk after the damage holds 1, so the 0 that sgIntRead gives below shows that
        // reading did not pick up again at the next chunk. Whether a row is a cut is taken from
        // the first three letters of its label, so a new row for a shortened stream has to begin
        // with "cut".
        const std::string bytes = versioned(row.chunks + (cut ? "" : chunkOf(SG_INTEGER, four)));
        readFrom(bytes);
        char text[8];
        uint8_t block[3];
        int32_t count;
        // On a refusal each reader leaves a harmless result: 0, an empty text, false, or a null
        // pointer with a count of 0. Code that goes on for a moment before it asks sgReadFailed
        // then finds no stray count or text.
        switch (row.read) {
        case 0: EXPECT_EQ(0, sgIntRead()); break;
        case 1: EXPECT_FALSE(sgStringReadInto(text, sizeof text)); EXPECT_STREQ("", text); break;
        case 2: EXPECT_FALSE(sgBlockReadInto(block, 3)); break;
        default: EXPECT_EQ(nullptr, sgIndexArrayRead(SG_SELECTION, 4, &count)); EXPECT_EQ(0, count); break;
        }
        EXPECT_TRUE(sgReadFailed());
        EXPECT_EQ(0, sgIntRead()) << "nothing is read after a refusal";
        sgReadEnd();
    }
}

TEST(SaveChunks, TheFramingWalkFindsACutAnywhere)
{
    const std::string whole =
        versioned(chunkOf(SG_INTEGER, "abcd") + chunkOf(SG_STRING, std::string("xy") + '\0') + chunkOf(SG_BLOCK, ""));
    readFrom(whole);
    EXPECT_TRUE(sgReadFramingCheck());
    EXPECT_EQ(int32_t(0x64636261), sgIntRead()) << "the walk leaves the position where it was";
    sgReadEnd();
    // The whole stream is 4 + 12 + 11 + 8 = 35 bytes, and the cuts run from 5 to 34. Just 16 and
    // 27 pass, because there a chunk has ended, and a stream that stops between two chunks looks
    // the same as a shorter complete one.
    for (size_t cut = 5; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string bytes = whole.substr(0, cut);
        readFrom(bytes);
        const bool atBoundary = cut == 4 + 12 || cut == 4 + 12 + 11;
        EXPECT_EQ(atBoundary, sgReadFramingCheck());
        sgReadEnd();
    }
    // Two different refusals: four bytes that are another version word give -2, and fewer than
    // four bytes give -1 because there is no whole word to judge.
    const std::string other = std::string("\x28\x00\xad\x10", 4);
    EXPECT_EQ(-2, sgReadBegin(reinterpret_cast<const uint8_t*>(other.data()), other.size()));
    EXPECT_EQ(-1, sgReadBegin(reinterpret_cast<const uint8_t*>(other.data()), 3));
    sgReadEnd();
}

TEST(SaveChunks, TheRandomStreamsComeBackAndARefusedLoadChangesNone)
{
    rngAllReset();
    // Stream n is advanced by n draws, so the streams stand at different distances from their
    // start and a load that mixed them up would show.
    for (int stream = 0; stream < RNG_STREAMS; ++stream) {
        for (int i = 0; i < stream; ++i) {
            rngNext(stream);
        }
    }
    const std::string bytes = streamOf(rngStateSave);
    ASSERT_EQ(4u + 25 * 28, bytes.size());
    // Drawn after the save, so these are the first values that follow the saved state. The draws
    // also move the streams on, and a load that did nothing would therefore fail the comparison.
    std::vector<uint32_t> next;
    for (int stream = 0; stream < RNG_STREAMS; ++stream) {
        next.push_back(rngNext(stream));
    }
    readFrom(bytes);
    rngStateLoad();
    EXPECT_TRUE(sgReadAtEnd());
    sgReadEnd();
    for (int stream = 0; stream < RNG_STREAMS; ++stream) {
        EXPECT_EQ(next[size_t(stream)], rngNext(stream)) << stream;
    }
    // The first draw after a reset is noted and the stream is reset again. If the refused load
    // leaves the stream alone, the next draw gives the same value.
    rngAllReset();
    const uint32_t fresh = rngNext(RNG_UNIVERSE_STREAM);
    rngStreamReset(RNG_UNIVERSE_STREAM);
    // Losing one byte damages just the end of the last record. The universe stream must still be
    // unchanged, so the load has to read everything before it sets any stream.
    const std::string cut = bytes.substr(0, bytes.size() - 1);
    readFrom(cut);
    rngStateLoad();
    EXPECT_TRUE(sgReadFailed());
    sgReadEnd();
    EXPECT_EQ(fresh, rngNext(RNG_UNIVERSE_STREAM)) << "a cut in the last stream keeps every stream";
}

class SaveUniverse : public TestUniverseFixture {};

TEST_F(SaveUniverse, IdTablesReadBackTheirObjectsAndRefuseAnObjectOfAnotherKind)
{
    // A save names objects by their index in this table. The test fills it once and uses it for
    // writing and for reading, so an index leads back to the same object.
    sgObjTableBegin();
    for (const LinkedList* list : {&universe.allObjects, &universe.minorObjects}) {
        for (ListNode* node = list->head; node != nullptr; node = node->next) {
            sgObjTableAdd(static_cast<UnivObject*>(node->object));
        }
    }
    static UnivIdTable* tables[4] = {&univShipIds, &univResourceIds, &univDerelictIds, &univMissileIds};
    const std::string bytes = streamOf([] {
        for (const UnivIdTable* table : tables) {
            univIdTableWrite(table);
        }
    });
    // Copies of the slots, taken before the tables are read back into the same variables.
    std::vector<std::vector<void*>> kept;
    for (UnivIdTable* table : tables) {
        kept.emplace_back(table->slots, table->slots + table->count);
    }
    readFrom(bytes);
    for (UnivIdTable* table : tables) {
        univIdTableRead(table);
    }
    EXPECT_TRUE(sgReadAtEnd());
    sgReadEnd();
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        ASSERT_EQ(kept[size_t(t)].size(), tables[t]->count);
        for (uint32_t i = 0; i < tables[t]->count; ++i) {
            EXPECT_EQ(kept[size_t(t)][i], tables[t]->slots[i]) << i;
        }
    }
    EXPECT_EQ(contents.ships[3], univShipFromId(contents.ships[3]->shipId, true));
    // The ship table with the first slot naming the shipwreck instead.
    const int32_t wreck = sgObjToIndex(contents.shipwreck);
    ASSERT_GE(wreck, 0);
    std::string damaged = bytes;
    const uint16_t firstId = contents.ships[0]->shipId;
    // The version word takes 4 bytes, the chunk's header and count 12, and each ID's slot 4 more,
    // so ID 3 would stand at byte 28. The loop below puts the shipwreck's index there, which is a
    // valid index but names an object that is not a ship.
    const size_t slot = 4 + 12 + 4 * size_t(firstId);
    for (int i = 0; i < 4; ++i) {
        damaged[slot + size_t(i)] = char(uint8_t(uint32_t(wreck) >> (8 * i)));
    }
    readFrom(damaged);
    univIdTableRead(&univShipIds);
    EXPECT_TRUE(sgReadFailed());
    sgReadEnd();
    EXPECT_EQ(0u, univShipIds.count) << "a refused table is left empty";
    // Indices start at 0, so the table's count is the first index outside it.
    EXPECT_EQ(nullptr, sgIndexToPtr(sgObjTableCount())) << "an index beyond the table";
    EXPECT_EQ(nullptr, sgIndexToShip(wreck)) << "a derelict where a ship must stand";
    sgTablesFree();
}

TEST_F(SaveUniverse, ABufferReadsBackItsShipsInOrderInPlaceOfWhatItHeld)
{
    sgObjTableBegin();
    for (int i = 0; i < 3; ++i) {
        sgObjTableAdd(contents.ships[i]);
    }
    // Static because the lambda handed to streamOf cannot capture it.
    static SelectionBuffer saved;
    selBufferInit(&saved);
    selBufferAppend(&saved, contents.ships[2]);
    selBufferAppend(&saved, contents.ships[0]);
    const std::string bytes = streamOf([] { sgSelBufferWrite(&saved); });
    selBufferFree(&saved);
    SelectionBuffer read;
    selBufferInit(&read);
    // The buffer already holds another ship when it is read, so the count of 2 below proves that
    // reading replaces the content and does not add to it.
    selBufferAppend(&read, contents.ships[1]);
    readFrom(bytes);
    sgSelBufferRead(&read);
    EXPECT_TRUE(sgReadAtEnd());
    sgReadEnd();
    ASSERT_EQ(2, read.list->numShips);
    EXPECT_EQ(contents.ships[2], read.list->ship[0]);
    EXPECT_EQ(contents.ships[0], read.list->ship[1]);
    // The same ships under an integer chunk's type are refused.
    std::string damaged = bytes;
    // Bytes 4 to 7 are the first chunk's type word, low byte first, straight after the version
    // word. Changing the lowest and the highest byte turns it into the integer type, while size
    // and data stay right.
    damaged[4] = char(0);
    damaged[7] = char(0x20);
    readFrom(damaged);
    sgSelBufferRead(&read);
    EXPECT_TRUE(sgReadFailed());
    sgReadEnd();
    EXPECT_EQ(0, read.list->numShips) << "a refused buffer is left empty";
    selBufferFree(&read);
    sgTablesFree();
}

TEST_F(SaveUniverse, AGameFileChecksOutAndItsBodyComesBack)
{
    SaveName save("body");
    // The state set from here on lies in different sections of the file: the selection, a hotkey
    // group, the camera, the sound settings, the sensors view and a random stream. The values
    // differ from those set again before the load.
    selCurrent->numShips = 0;
    selSelectOne(contents.ships[2]);
    selHotkeyGroups[3]->numShips = 1;
    selHotkeyGroups[3]->ship[0] = contents.ships[4];
    camPlayerOut = 1;
    const uint32_t categories = soundSettings.speechCategories;
    soundSettings.speechCategories = 0x1400;
    smStaticLevel = 12;
    smZoomMax = 200000.0f;
    rngNext(RNG_UNIVERSE_STREAM);
    ASSERT_EQ(1, sgWriteGameFile(save.name()));
    EXPECT_EQ(0, sgCheckGameFile(save.name()));
    // The draw that follows the save; after the load the stream has to give it once more.
    const uint32_t next = rngNext(RNG_UNIVERSE_STREAM);
    // The IDs are noted now, because the ships are gone after the tear-down and the loaded ones
    // are new objects.
    const uint16_t selectedId = contents.ships[2]->shipId, groupedId = contents.ships[4]->shipId;
    // Everything saved is changed before the load, so that a value left over from before cannot
    // pass for a loaded one.
    camPlayerOut = 0;
    soundSettings.speechCategories = categories;
    smStaticLevel = 0;
    smZoomMax = 250000.0f;
    selCurrent->numShips = 0;
    selHotkeyGroups[3]->numShips = 0;
    univTearDownGame(); // a game loads into an empty universe
    ASSERT_EQ(1, sgOpenGameFile(save.name()));
    // The open reads the header, which settles the number of players before the body is read.
    EXPECT_EQ(universe.numPlayers, mainPlayersInGame);
    ASSERT_EQ(1, sgReadGameBody());
    EXPECT_EQ(next, rngNext(RNG_UNIVERSE_STREAM));
    EXPECT_EQ(1, camPlayerOut);
    camPlayerOut = 0;
    EXPECT_EQ(0x1400u, soundSettings.speechCategories) << "the speech category mask";
    EXPECT_EQ(12u, smStaticLevel) << "the sensors section";
    // The saved zoom limit has to arrive in the sensors camera itself and not just in smZoomMax.
    EXPECT_EQ(200000.0f, smCamera.farthestZoom);
    // These settings live outside the universe, so the test puts them back itself.
    smStaticLevel = 0;
    smZoomMax = 250000.0f;
    smViewReset();
    soundSettings.speechCategories = categories;
    ASSERT_EQ(1, selCurrent->numShips);
    EXPECT_EQ(selectedId, selCurrent->ship[0]->shipId);
    // The selection must point at the loaded ship that the ID table also finds.
    EXPECT_EQ(univShipFromId(selectedId, true), selCurrent->ship[0]);
    ASSERT_EQ(1, selHotkeyGroups[3]->numShips);
    EXPECT_EQ(groupedId, selHotkeyGroups[3]->ship[0]->shipId);
    sgTablesFree();
}

// The orders come back in their list order, and stepping through the orders
// of a list of ships visits them in that order, as a walk of the list does.
TEST_F(SaveUniverse, ReadOrdersAreSteppedInTheirListOrder)
{
    SaveName save("orders");
    const Vector3 from = {0.0f, 0.0f, 0.0f};
    const Vector3 to = {20000.0f, 0.0f, 0.0f};
    SelectionList* groups[] = {selListOfOne(contents.ships[3]), selListOfOne(contents.ships[4]),
                               selListOfOne(contents.ships[5])};
    cmdMoveShips(&universe.orders, groups[0], from, to);
    cmdHaltShips(&universe.orders, groups[1]);
    cmdMoveShips(&universe.orders, groups[2], to, from);
    for (SelectionList* group : groups) {
        memRelease(group);
    }
    // The orders are given for ships 3, 4 and 5, but the list of ships asks for them as 5, 3, 4.
    // Stepping that followed the ships would give another sequence than the order list, and the
    // comparison would fail.
    const uint16_t ids[] = {contents.ships[5]->shipId, contents.ships[3]->shipId, contents.ships[4]->shipId};
    ASSERT_EQ(1, sgWriteGameFile(save.name()));
    univTearDownGame();
    ASSERT_EQ(1, sgOpenGameFile(save.name()));
    ASSERT_EQ(1, sgReadGameBody());
    ASSERT_EQ(3u, universe.orders.count);
    SelectionList* ships = selListAlloc(3);
    for (uint16_t id : ids) {
        ships->ship[ships->numShips++] = univShipFromId(id, true);
        ASSERT_NE(nullptr, ships->ship[ships->numShips - 1]);
    }
    std::vector<GroupOrder*> listed, stepped;
    for (ListNode* node = universe.orders.head; node != nullptr; node = node->next) {
        listed.push_back(static_cast<GroupOrder*>(node->object));
    }
    // Null asks for the first order. After that the order just returned is passed back to get the
    // next, until null ends the walk.
    for (GroupOrder* order = cmdShipsOrderNext(ships, nullptr); order != nullptr;
         order = cmdShipsOrderNext(ships, order)) {
        stepped.push_back(order);
    }
    EXPECT_EQ(listed, stepped);
    memRelease(ships);
    sgTablesFree();
    univTearDownGame();
    // contents still holds pointers to ships that were torn down, so it is cleared and the test
    // universe is built anew before the fixture ends.
    contents = TestUniverse{};
    testUniverseBuild(&contents);
}

// The main camera's focus stack: every entry with its ships and target
// camera, the current and the first entry, and the drawn camera.
TEST_F(SaveUniverse, TheMainCameraCommandsComeBackWithTheirStack)
{
    SaveName save("camera");
    camCmdReset(&camCmdMain);
    auto* ships = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(2), 0));
    *ships = {2, 0};
    ships->ship[0] = contents.ships[2];
    ships->ship[1] = contents.ships[3];
    // Two entries go on the stack, one with ships 2 and 3 and one with ship 4. Stepping back
    // afterwards puts the current entry somewhere other than at the latest one, so its position
    // has to be saved as well.
    camCmdFocus(&camCmdMain, ships, 0);
    ships->numShips = 1;
    ships->ship[0] = contents.ships[4];
    camCmdFocus(&camCmdMain, ships, 1);
    memRelease(ships);
    camCmdFocusPrevious(&camCmdMain);
    camCmdMain.actualCamera.angle = 1.25f;
    camCmdMain.actualCamera.lookatpoint = {10.0f, -20.0f, 30.0f};
    // Entries as ship IDs and target distances, and the two positions.
    const auto described = [] {
        std::vector<std::vector<int>> entries;
        int current = -1, first = -1, position = 0;
        for (const ListNode* node = camCmdMain.stack.head; node != nullptr; node = node->next, ++position) {
            const auto* entry = static_cast<const CameraFocusEntry*>(node->object);
            std::vector<int> row = {int(entry->camera.distance)};
            for (int32_t i = 0; i < entry->focus->numShips; ++i) {
                row.push_back(entry->focus->ship[i]->shipId);
            }
            entries.push_back(row);
            // The current and the first entry are noted as positions, since the entries have other
            // addresses after a load. The value -1 stays when the pointer matches no entry in the
            // stack.
            current = entry == camCmdMain.currentEntry ? position : current;
            first = entry == camCmdMain.firstEntry ? position : first;
        }
        entries.push_back({current, first, camCmdMain.focusKind, int(camCmdMain.actualCamera.lookatpoint.y)});
        return entries;
    };
    const std::vector<std::vector<int>> before = described();
    // Two rows for the entries and the closing row with the positions; fewer would mean that the
    // stack was not built and the comparison proved little.
    ASSERT_GE(before.size(), 3u);
    ASSERT_EQ(1, sgWriteGameFile(save.name()));
    univTearDownGame();
    camCmdReset(&camCmdMain);
    ASSERT_EQ(1, sgOpenGameFile(save.name()));
    ASSERT_EQ(1, sgReadGameBody());
    EXPECT_EQ(before, described());
    EXPECT_EQ(1.25f, camCmdMain.actualCamera.angle);
    // The entries hold the loaded ships themselves.
    for (const ListNode* node = camCmdMain.stack.head; node != nullptr; node = node->next) {
        const SelectionList* focus = static_cast<const CameraFocusEntry*>(node->object)->focus;
        for (int32_t i = 0; i < focus->numShips; ++i) {
            EXPECT_EQ(univShipFromId(focus->ship[i]->shipId, true), focus->ship[i]);
        }
    }
    camCmdReset(&camCmdMain);
    sgTablesFree();
}

TEST_F(SaveUniverse, DamagedFilesAreRefusedByTheCheckAndTheOpen)
{
    SaveName save("damaged");
    ASSERT_EQ(1, sgWriteGameFile(save.name()));
    const std::string whole = readWholeFile(save.disk());
    ASSERT_GT(whole.size(), 100u);
    struct Row {
        const char* what;
        std::string bytes;
        int32_t check;
    };
    std::string otherVersion = whole;
    otherVersion[0] = '\x28';
    std::string badPlayers = whole;
    // The version word (4), two integer chunks (12 each) and the third chunk's header (8) come
    // first, so byte 36 is the low byte of the player count.
    badPlayers[4 + 12 + 12 + 8] = '\x09'; // the player count's value
    // The third field is the result expected of the check. The last row has sound framing and a
    // good header, so check and open accept it, and the body's reader has to notice the chunk that
    // should not be there.
    const Row rows[] = {
        {"other version", otherVersion, -2},
        {"no version word", whole.substr(0, 3), -1},
        {"cut in the header", whole.substr(0, 40), -1},
        {"cut in the body", whole.substr(0, whole.size() - 3), -1},
        {"nine players", badPlayers, -1},
        // (an integer there would be the build jobs' word, which may be anything)
        {"a chunk more", whole + chunkOf(SG_BLOCK, "abcd"), 0},
    };
    univTearDownGame(); // a game loads into an empty universe
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto* bytes = reinterpret_cast<const uint8_t*>(row.bytes.data());
        EXPECT_EQ(row.check, sgCheckGameBytes(bytes, row.bytes.size()));
        // The open has to agree with the check: it returns 1 when the check gave 0, and 0 for both
        // kinds of refusal.
        EXPECT_EQ(row.check == 0 ? 1 : 0, sgOpenGameBytes(bytes, row.bytes.size()));
        if (row.check == 0) {
            EXPECT_EQ(0, sgReadGameBody()) << "a chunk after the last section refuses the body";
            // The body's reader may already have built objects when it meets the damage, so a
            // refusal has to take them away again.
            EXPECT_EQ(0u, universe.allObjects.count + universe.ships.count + universe.orders.count)
                << "nothing of a refused file stays";
        }
    }
    EXPECT_EQ(-1, sgCheckGameFile("SavedGames\\no-such-game"));
    EXPECT_EQ(0, sgOpenGameFile("SavedGames\\no-such-game"));
    // A file of another version is refused by name, with the check's result.
    {
        std::FILE* out = std::fopen(save.disk().c_str(), "wb");
        ASSERT_NE(nullptr, out);
        std::fwrite(otherVersion.data(), 1, otherVersion.size(), out);
        std::fclose(out);
    }
    // Static because the message output below is a lambda without captures. It is cleared first so
    // that a repeated run of the test in one process starts empty.
    static std::string messages;
    messages.clear();
    DebugOutputs outputs;
    outputs.messageOut = [](int, const char* text) { messages += text; };
    debugOutputsSet(outputs);
    EXPECT_EQ(0, sgOpenGameFile(save.name()));
    // The outputs go back before the comparison, so nothing printed later ends up in the collected
    // text.
    debugOutputsSet(DebugOutputs{});
    EXPECT_EQ("\nError -2 loading game " + std::string(save.name()), messages);
    sgTablesFree();
}

TEST_F(SaveUniverse, ASaveWhoseWriteFailsPartWayKeepsTheEarlierFile)
{
    SaveName save("cut");
    ASSERT_EQ(1, sgWriteGameFile(save.name()));
    const std::string earlier = readWholeFile(save.disk());
    // A child whose files may not grow beyond 64 bytes saves again.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Growing a file beyond the limit raises SIGXFSZ, which would end the child. With the
        // signal ignored the write fails with an error instead, and the save has to handle that.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for the process that sets it, which is why a child does the failing save
        // and the test process keeps its own limits.
        const rlimit limit = {64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit runs no destructors, so the child's copy of SaveName does not delete the file the
        // parent still has to compare. Exit status 0 means that the save returned 0, a failure, as
        // wanted.
        _exit(sgWriteGameFile(save.name()) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the save reports its failure";
    // Byte for byte the old file: the failed save may not have written into it, shortened it or
    // removed it.
    EXPECT_EQ(earlier, readWholeFile(save.disk()));
    EXPECT_EQ(0, sgCheckGameFile(save.name()));
}

namespace {

// True when no object is dying: a save then holds the whole simulation.
bool nothingDying()
{
    // Dying objects are looked for in two places: in the lists of the dying, and as a dead mark on
    // objects that still stand in the ordinary lists. Either one makes the tick unsuitable for
    // saving.
    for (const LinkedList* list : {&universe.dyingShips, &universe.dyingResources, &universe.dyingDerelicts,
                                   &universe.dyingMissiles}) {
        if (list->count != 0) {
            return false;
        }
    }
    for (const LinkedList* list : {&universe.allObjects, &universe.minorObjects}) {
        for (const ListNode* node = list->head; node != nullptr; node = node->next) {
            if (static_cast<const UnivObject*>(node->object)->flags & SOF_Dead) {
                return false;
            }
        }
    }
    return true;
}

// A scenario played straight on, saved at the first tick from `from` at
// which nothing is dying: the digest text there and the hashes after it.
struct StraightRun {
    // 0 means not saved yet, or that no suitable tick came. This works as long as from is at least
    // 1, and the callers pass 120 or more.
    int savedAt = 0;
    std::string savedDigest;
    std::vector<uint64_t> after;
};

// Runs a scenario once and saves it on the way. With from 450, and something dying at ticks 450
// and 451, the save falls on tick 452 and after[0] is the hash of tick 453. The run stops when the
// wanted number of hashes has been collected.
StraightRun straightRun(const char* scenario, const SaveName& save, int from, int ticks)
{
    StraightRun straight;
    digestScenarioRun(*digestScenarioFind(scenario), {}, [&](int tick) {
        if (straight.savedAt == 0 && tick >= from && nothingDying()) {
            // The ninth record's index, as a game sets it and a load restores it.
            universe.players[8].index = 8;
            // A game's named variables start with it ("RenderMainScreen" among
            // them, which a load makes when the file has none).
            if (aivarRenderMainScreen() == nullptr) {
                // Done only when the variable is missing, so variables that the scenario has set
                // up already are left alone.
                aivarInitAll();
            }
            EXPECT_EQ(1, sgWriteGameFile(save.name()));
            straight.savedAt = tick;
            // The digest is taken at the same tick as the save, with no step of the simulation in
            // between; it is the text a loaded universe is compared with.
            straight.savedDigest = universeDigest();
        } else if (straight.savedAt != 0) {
            straight.after.push_back(universeDigestHash());
        }
        // True keeps the scenario going. A scenario that ends by itself leaves fewer hashes than
        // asked for, so a test that needs the full number checks the size.
        return straight.savedAt == 0 || int(straight.after.size()) < ticks;
    });
    return straight;
}

} // namespace

TEST(SaveRoundTrip, ABattleSavedMidwayPlaysOnAsTheStraightGame)
{
    SaveName save("battle");
    constexpr int TICKS = 200;
    const StraightRun straight = straightRun("battle", save, 450, TICKS);
    ASSERT_NE(0, straight.savedAt);
    ASSERT_EQ(size_t(TICKS), straight.after.size());
    // A fresh universe with the scenario's tunables loads the save.
    testUniverseStart();
    testUniverseSampleBlobsSet();
    {
        // The inner block ends before testUniverseStop, so kept is destroyed after tacticsShutdown
        // and before the universe is stopped.
        TweakTableKept kept{tacticsTweakTable};
        tacticsStartup();
        ASSERT_EQ(0, sgCheckGameFile(save.name()));
        ASSERT_EQ(1, sgOpenGameFile(save.name()));
        ASSERT_EQ(1, sgReadGameBody());
        // The texts are compared before the first tick, which separates a fault in loading from
        // one that shows up while playing on.
        EXPECT_EQ("", universeDigestDifference(straight.savedDigest, universeDigest()));
        for (int tick = 0; tick < TICKS; ++tick) {
            univTickUpdate(UNIV_TICK_SECONDS);
            // after[0] belongs to the tick following the save, hence the + 1 in the message. The
            // ASSERT stops at the first difference, since the later ticks build on that one.
            ASSERT_EQ(straight.after[size_t(tick)], universeDigestHash()) << "tick " << straight.savedAt + tick + 1;
        }
        tacticsShutdown();
    }
    testUniverseStop();
}

TEST(SaveRoundTrip, EveryScenarioLoadsBackToTheDigestItWasSavedAt)
{
    for (const DigestScenario& scenario : digestScenarios()) {
        SCOPED_TRACE(scenario.name);
        SaveName save(scenario.name);
        // One tick after the save is enough here, because this test compares the loaded state and
        // does not play on.
        const StraightRun straight = straightRun(scenario.name, save, 120, 1);
        if (straight.savedAt == 0) {
            continue; // over before a tick without deaths
        }
        testUniverseStart();
        ASSERT_EQ(1, sgOpenGameFile(save.name()));
        univStaticsLoadMarked(false); // what the header marked, as the game start loads it
        ASSERT_EQ(1, sgReadGameBody());
        EXPECT_EQ("", universeDigestDifference(straight.savedDigest, universeDigest()));
        testUniverseStop();
    }
}

namespace {

// The chunks of a saved game: offset of each header, type and size.
struct ChunkAt {
    size_t at;
    int32_t type;
    int32_t size;
};
// Starts behind the version word and steps from header to header by 8 plus the size. The sizes are
// believed as they stand, so this is for files as the game wrote them and not for the damaged
// copies.
std::vector<ChunkAt> chunksOf(const std::string& file)
{
    std::vector<ChunkAt> chunks;
    for (size_t at = 4; at + 8 <= file.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(file.data() + at);
        const ChunkAt chunk = {at, int32_t(lebytesU32(p)), int32_t(lebytesU32(p + 4))};
        chunks.push_back(chunk);
        at += 8 + size_t(chunk.size);
    }
    return chunks;
}

// Changes the length of one chunk's data and its size word together, so that the framing stays
// sound and the record's own reader has to find the fault. Growing from 4 to 8 adds four zero
// bytes; shrinking to 0 drops the four.
std::string withSize(const std::string& file, const ChunkAt& chunk, int32_t size)
{
    std::string bytes = file.substr(0, chunk.at + 4);
    wordAppend(&bytes, uint32_t(size));
    const size_t data = chunk.at + 8;
    const size_t keep = size_t(std::min(size, chunk.size));
    bytes += file.substr(data, keep);
    bytes += std::string(size_t(std::max(0, size - chunk.size)), '\0');
    return bytes + file.substr(data + size_t(chunk.size));
}

// Overwrites four bytes, low byte first, and keeps the file's length. The position counts from the
// start of the file, so for a chunk's data the callers add its offset and the 8 bytes of header.
std::string withWord(const std::string& file, size_t at, uint32_t value)
{
    std::string bytes = file;
    for (int i = 0; i < 4; ++i) {
        bytes[at + size_t(i)] = char(uint8_t(value >> (8 * i)));
    }
    return bytes;
}

// Opens and loads a file's bytes into the empty universe: 1 loaded, 0 the
// body refused (the universe empty again), -1 refused before the set-up.
int loadOutcome(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const int32_t check = sgCheckGameBytes(data, bytes.size());
    // Opening must accept exactly what the check accepts, for the damaged files as well. A
    // disagreement is recorded and the function still goes on to its result.
    if (sgOpenGameBytes(data, bytes.size()) != (check == 0 ? 1 : 0)) {
        ADD_FAILURE() << "the open and the check disagree";
    }
    if (check != 0) {
        return -1;
    }
    if (sgReadGameBody()) {
        return 1;
    }
    // The counts are unsigned, so a sum of 0 shows in one line that these lists are empty.
    EXPECT_EQ(0u, universe.allObjects.count + universe.minorObjects.count + universe.ships.count +
                      universe.orders.count + universe.blobs.count + universe.mineFormations.count)
        << "nothing of a refused file stays";
    EXPECT_EQ(0u, univShipIds.count);
    return 0;
}

} // namespace

TEST(SaveRoundTrip, EveryDamageOfTheFileIsRefusedAndLeavesNothing)
{
    SaveName save("damages");
    const StraightRun straight = straightRun("missiles-and-mines", save, 150, 1);
    ASSERT_NE(0, straight.savedAt);
    const std::string whole = readWholeFile(save.disk());
    const std::vector<ChunkAt> chunks = chunksOf(whole);
    testUniverseStart();
    ASSERT_EQ(1, sgOpenGameFile(save.name()));
    // loadOutcome loads no statics itself, so this first load brings in what the header marked,
    // before the many loads that follow.
    univStaticsLoadMarked(false);
    ASSERT_EQ(1, sgReadGameBody());
    univTearDownGame();
    // The undamaged file has to load by the same way as the damaged ones; otherwise their refusals
    // would prove nothing.
    ASSERT_EQ(1, loadOutcome(whole)) << "the file as written loads";
    univTearDownGame();
    int bodyRefusals = 0;
    for (const ChunkAt& chunk : chunks) {
        SCOPED_TRACE(testing::Message() << "chunk at " << chunk.at << " type " << std::hex << chunk.type);
        // A cut at the chunk and inside it.
        EXPECT_EQ(-1, loadOutcome(whole.substr(0, chunk.at + 3)));
        EXPECT_EQ(-1, loadOutcome(whole.substr(0, chunk.at + 8 + size_t(chunk.size) / 2 + (chunk.size == 0 ? 0 : 0))));
        // One word more or less in its data.
        const int longer = loadOutcome(withSize(whole, chunk, chunk.size + 4));
        // Either refusal will do: a resized chunk in the header is found by the check, one in the
        // body by its reader.
        EXPECT_NE(1, longer);
        // Counts the outcomes of 0, where the file passed the check and was refused while its body
        // was read. The total is tested after the loop, to make sure that the readers themselves
        // were reached.
        bodyRefusals += longer == 0;
        if (chunk.size >= 4) {
            EXPECT_NE(1, loadOutcome(withSize(whole, chunk, chunk.size - 4)));
        }
        // A negative size.
        EXPECT_EQ(-1, loadOutcome(withWord(whole, chunk.at + 4, 0xFFFFFFF0u)));
        univTearDownGame();
    }
    EXPECT_GT(bodyRefusals, 100) << "most damages pass the framing and are found by the readers";
    // Counts and indices beyond their tables, and a gas cloud.
    const auto first = [&](int32_t type) {
        // Gives the first chunk of the type. When there is none the failure is recorded, and the
        // file's first chunk stands in so that the offsets below still lie inside the file.
        for (const ChunkAt& chunk : chunks) {
            if (chunk.type == type) {
                return chunk;
            }
        }
        ADD_FAILURE() << "no chunk of type " << type;
        return chunks[0];
    };
    const ChunkAt ship = first(SG_SHIP);
    const ChunkAt selection = first(SG_SELECTION);
    const ChunkAt asteroid = first(SG_ASTEROID);
    const ChunkAt blob = first(SG_BLOB);
    const ChunkAt camera = first(int32_t(0x80000090u));
    // A player index of a bullet's or a missile's record (both keep one).
    std::string playerDamaged;
    for (const ChunkAt& chunk : chunks) {
        if (playerDamaged.empty() && (chunk.type == SG_BULLET || chunk.type == SG_MISSILE)) {
            // Only the first bullet or missile found is damaged. The two records are laid out
            // differently, and the player's index lies 428 bytes into a bullet's data and 464 into
            // a missile's.
            playerDamaged = withWord(whole, chunk.at + 8 + (chunk.type == SG_BULLET ? 428 : 464), 9);
        }
    }
    ASSERT_FALSE(playerDamaged.empty());
    struct Row {
        const char* what;
        std::string bytes;
    };
    // at is the chunk's type word, at + 8 its first data byte. For a selection at + 8 is therefore
    // the count and at + 12 the first entry, and writing at the asteroid's at itself changes what
    // kind of object the chunk claims to hold.
    const Row rows[] = {
        {"a ship's blob beyond the blobs", withWord(whole, ship.at + 8 + 72, 100000)},
        {"a player beyond the players", playerDamaged},
        {"a selection's ship beyond the objects", withWord(whole, selection.at + 12, 0x7FFFFFF0u)},
        {"a selection's count beyond its chunk", withWord(whole, selection.at + 8, 1000)},
        {"a gas cloud chunk", withWord(whole, asteroid.at, 0x80000014u)},
        {"an asteroid of no type", withWord(whole, asteroid.at + 8 + 360, 77)},
        {"a blob's list mark beyond its lists", withWord(whole, blob.at + 8 + 252, 0xFFFFFFFFu)},
        {"the camera's current entry beyond its stack", withWord(whole, camera.at + 8 + 12, 20)},
        {"an object count beyond the file", withWord(whole, first(SG_INTEGER).at + 8, 0x00FFFFFF)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_NE(1, loadOutcome(row.bytes));
        univTearDownGame();
    }
    testUniverseStop();
    sgTablesFree();
}

TEST(SaveRoundTrip, ResearchAndConstructionAreSavedAtTheirPlacesAndCheckedOnReading)
{
    SaveName save("construction");
    const StraightRun straight = straightRun("construction", save, 130, 1);
    ASSERT_NE(0, straight.savedAt);
    const std::string whole = readWholeFile(save.disk());
    const std::vector<ChunkAt> chunks = chunksOf(whole);
    // Collects the chunks of one type in file order, so index 0 below is the one written first.
    const auto all = [&](int32_t type) {
        std::vector<ChunkAt> found;
        for (const ChunkAt& chunk : chunks) {
            if (chunk.type == type) {
                found.push_back(chunk);
            }
        }
        return found;
    };
    const std::vector<ChunkAt> universes = all(int32_t(0x80000020u));
    const std::vector<ChunkAt> topics = all(int32_t(0x800000c0u));
    const std::vector<ChunkAt> factories = all(int32_t(0x80000600u));
    ASSERT_EQ(1u, universes.size());
    ASSERT_EQ(5u, topics.size()) << "two of player 0 (one lab taken off), three of player 1";
    ASSERT_EQ(2u, factories.size());
    // Player 0's research record: labs 0 and 2 on the first and second topic.
    const size_t research = universes[0].at + 8 + 8908 + 308;
    const auto word = [&](size_t at) { return lebytesU32(reinterpret_cast<const uint8_t*>(whole.data()) + at); };
    // Each pair is a lab's state and topic index. The second lab works on nothing, which the file
    // shows as 0xFFFFFFFF, or -1. A pair takes 8 bytes, so lab 2 has its state at byte 40 of the
    // record and its topic at 44.
    const uint32_t labs[3][2] = {{2, 0}, {1, 0xFFFFFFFFu}, {2, 1}};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(labs[k][0], word(research + 24 + 8 * k)) << "lab " << k << " state";
        EXPECT_EQ(labs[k][1], word(research + 28 + 8 * k)) << "lab " << k << " topic";
    }
    EXPECT_EQ(6u, word(topics[0].at + 8 + 16)) << "Chassis1";
    EXPECT_EQ(1u, word(topics[0].at + 8 + 20)) << "one lab";
    // Counted from the end of the file: two chunks of 68 bytes, before them two integer chunks of
    // 12, and the + 8 steps over the header of the first of these to its value.
    EXPECT_EQ(0xB11DB11Du, word(whole.size() - 68 - 68 - 12 - 12 + 8)) << "the jobs last";

    testUniverseStart();
    ASSERT_EQ(1, sgOpenGameFile(save.name()));
    univStaticsLoadMarked(false);
    ASSERT_EQ(1, sgReadGameBody());
    univTearDownGame();
    struct Row {
        const char* what;
        std::string bytes;
    };
    // The damaged words are possible numbers that contradict something else in the file. One lab
    // works on the first topic, so a lab count of 2 there cannot be right, and with 30
    // technologies counted from 0 the number 30 is the first one outside.
    const Row rows[] = {
        {"a lab naming no topic", withWord(whole, research + 28, 5)},
        {"a lab state beyond 3", withWord(whole, research + 24 + 8, 7)},
        {"a topic with more labs than name it", withWord(whole, topics[0].at + 8 + 20, 2)},
        {"a technology beyond the 30", withWord(whole, topics[1].at + 8 + 16, 30)},
        {"a factory of no saved ship", withWord(whole, factories[0].at + 8 + 16, 5000)},
        {"a job of a player beyond the records", withWord(whole, whole.size() - 68 + 8 + 48, 9)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Just 0 is accepted here, unlike in the test before: the lengths are unchanged and the
        // header is untouched, so the check passes and the body's reader has to refuse.
        EXPECT_EQ(0, loadOutcome(row.bytes));
        // The factories and jobs are kept outside the universe's own lists, so loadOutcome does
        // not look at them and they are checked here.
        EXPECT_EQ(0u, cmFactories.count + cmJobs.count);
        univTearDownGame();
    }
    EXPECT_EQ(1, loadOutcome(whole));
    EXPECT_EQ(2u, universe.players[0].research.topics.count);
    // The table is held as a pointer, which has no meaning in a file, so the load has to set it
    // anew.
    EXPECT_NE(nullptr, universe.players[0].research.depTable) << "the table chosen again";
    EXPECT_EQ(2u, cmJobs.count);
    univTearDownGame();
    testUniverseStop();
    sgTablesFree();
}

TEST(SaveRoundTrip, ALoadInAnotherProcessPlaysOnAsTheSavingGame)
{
    SaveName save("process");
    constexpr int TICKS = 120;
    const StraightRun straight = straightRun("battle", save, 450, TICKS);
    ASSERT_NE(0, straight.savedAt);
    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        // Another heap layout: blocks of several sizes held through the load.
        std::vector<void*> held;
        // These blocks move the later allocations, so the loaded objects are likely to lie at
        // other addresses than in the saving game. Play that depended on addresses could then give
        // other hashes. Sizes divisible by 3, such as 96 and 600, come from the pool.
        for (size_t size : {96u, 4000u, 33u, 70000u, 600u, 12u}) {
            held.push_back(memAlloc(size, size % 3 == 0 ? uint32_t(MEM_POOLED) : 0u));
        }
        testUniverseStart();
        testUniverseSampleBlobsSet();
        tacticsStartup();
        bool ok = sgOpenGameFile(save.name()) == 1 && sgReadGameBody() == 1;
        for (int tick = 0; ok && tick < TICKS; ++tick) {
            univTickUpdate(UNIV_TICK_SECONDS);
            const uint64_t hash = universeDigestHash();
            // The hash goes through the pipe as raw bytes, which works because both ends are the
            // same program on the same machine. A short write ends the loop and makes the exit
            // status 1.
            ok = write(pipeEnds[1], &hash, sizeof hash) == ssize_t(sizeof hash);
        }
        // _exit keeps the child from running destructors, among them the one that would remove the
        // saved file, and from going on with the remaining tests.
        _exit(ok ? 0 : 1);
    }
    // The parent has to close its own writing end. While that stayed open, the read loop below
    // would wait for more after the child had exited and would not see the end of the pipe.
    close(pipeEnds[1]);
    std::vector<uint64_t> hashes;
    uint64_t hash;
    while (read(pipeEnds[0], &hash, sizeof hash) == ssize_t(sizeof hash)) {
        hashes.push_back(hash);
    }
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The vectors are compared whole, so a child that stopped early fails by the length and one
    // that went another way by a value.
    EXPECT_EQ(straight.after, hashes);
}

TEST(SaveRecords, EveryFieldOfEverySavedRecordIsInItsTable)
{
    // Each of the three checks returns null when its tables are complete, and otherwise a text
    // that the failed expectation prints.
    const char* objects = sgObjectTablesCheck();
    EXPECT_EQ(nullptr, objects) << objects;
    const char* lists = sgUnivTablesCheck();
    EXPECT_EQ(nullptr, lists) << lists;
    const char* camera = camCmdSaveTablesCheck();
    EXPECT_EQ(nullptr, camera) << camera;
}

TEST_F(SaveUniverse, AFighterLaunchingFromItsMothershipLoadsBackAsItWasSaved)
{
    struct Case {
        const char* name;
        bool launching; // saved while it still leaves, else once it has left
        bool cutShort;  // its launch order taken away as it leaves
    };
    for (const Case& c : {Case{"leaving its host", true, false}, Case{"left its host", false, false},
                          Case{"launch cut short", true, true}}) {
        SCOPED_TRACE(c.name);
        testUniverseSampleBlobsSet();
        Ship* host = contents.motherships[0];
        Ship* fighter = contents.ships[3];
        ASSERT_EQ(LightInterceptor, fighter->shipType);
        SelectionList* one = selListOfOne(fighter);
        // The fighter is docked first, so that it can leave its host by an ordinary launch. One
        // tick later the host must hold it.
        ASSERT_EQ(1, dockShips(&universe.orders, one, DOCK_INSTANTLY | DOCK_PERMANENTLY, nullptr));
        univTickUpdate(UNIV_TICK_SECONDS);
        ASSERT_TRUE(univShipHoldsShip(fighter, host));
        cmdLaunchShip(&universe.orders, one, host);
        // For the launching cases the right moment is narrow: the fighter still has its launching
        // mark, but the host no longer holds it. For the other case the mark must be gone. The
        // first tick that fits ends the loop below, which gives up after 16 * 60 = 960 ticks.
        const auto saveNow = [&] {
            const bool launching = (fighter->flags2 & SHIP2_Launching) != 0;
            return c.launching ? launching && !univShipHoldsShip(fighter, host) : !launching;
        };
        int tick = 0;
        for (; tick < 16 * 60 && !saveNow(); ++tick) {
            univTickUpdate(UNIV_TICK_SECONDS);
        }
        ASSERT_LT(tick, 16 * 60);
        // Taking the order away must also clear the launching mark. The ship is then saved just
        // outside its host with neither order nor mark.
        if (c.cutShort) {
            cmdRemoveShipsFromOrders(&universe.orders, one);
            ASSERT_EQ(0u, fighter->flags2 & SHIP2_Launching);
        }
        memRelease(one);

        SaveName save("launch");
        // As a game sets them up (the straight runs above do the same).
        universe.players[8].index = 8;
        aivarInitAll();
        // Taken after the set-up above and just before the write, so the digest and the file
        // describe the same state.
        const std::string saved = universeDigest();
        ASSERT_EQ(1, sgWriteGameFile(save.name()));
        univTearDownGame();
        ASSERT_EQ(1, sgOpenGameFile(save.name()));
        ASSERT_EQ(1, sgReadGameBody());
        EXPECT_EQ("", universeDigestDifference(saved, universeDigest()));
        sgTablesFree();
        univTearDownGame();
        // The next case needs a fighter that has not flown yet, and contents points at ships
        // already torn down, so the universe is built again. host and fighter are fetched from it
        // at the top of the loop.
        contents = TestUniverse{};
        testUniverseBuild(&contents);
    }
}

TEST_F(SaveUniverse, ACinematicsPropIsLeftOutOfTheSaveAndTheGameLoads)
{
    DerelictStatics propStatics = *static_cast<DerelictStatics*>(contents.shipwreck->statics); // the scene's own
    const Vector3 at = {500.0f, 0.0f, 0.0f};
    // The type given is one past the last ordinary derelict type, and the prop's statics are a
    // local copy outside the shared tables. The loop after the load checks that no derelict with
    // such a type came back.
    Derelict* prop = univNewDerelictStatics(UNIV_DERELICT_TYPES, &propStatics, &at);
    prop->flags |= SOF_Hide;
    // Counted with the prop in the list, hence the - 1 after the load.
    const uint32_t derelicts = universe.derelicts.count;
    const uint16_t wreckId = contents.shipwreck->derelictId;
    SaveName save("prop");
    ASSERT_EQ(1, sgWriteGameFile(save.name()));
    univTearDownGame();
    ASSERT_EQ(1, sgOpenGameFile(save.name()));
    ASSERT_EQ(1, sgReadGameBody());
    EXPECT_EQ(derelicts - 1, universe.derelicts.count);
    for (const ListNode* node = universe.derelicts.head; node != nullptr; node = node->next) {
        EXPECT_LT(static_cast<const Derelict*>(node->object)->derelictType, UNIV_DERELICT_TYPES);
    }
    EXPECT_NE(nullptr, univDerelictFromId(wreckId)) << "the level's own derelict stays";
    sgTablesFree();
}

TEST_F(SaveUniverse, AWreckHandedToAHostLoadsBackWithThatHost)
{
    const uint16_t wreckId = contents.shipwreck->derelictId;
    const uint16_t hostId = contents.motherships[0]->shipId;
    // The pointer is set directly, without a docking, so it is the plain reference from wreck to
    // host that has to survive the save.
    contents.shipwreck->dockHostRef = contents.motherships[0];
    SaveName save("handed");
    ASSERT_EQ(1, sgWriteGameFile(save.name()));
    univTearDownGame();
    ASSERT_EQ(1, sgOpenGameFile(save.name()));
    ASSERT_EQ(1, sgReadGameBody());
    const auto* wreck = static_cast<const Derelict*>(univDerelictFromId(wreckId));
    ASSERT_NE(nullptr, wreck);
    EXPECT_EQ(univShipFromId(hostId, false), wreck->dockHostRef);
    // Needed beside the line above: if neither the ship nor the reference had come back, both
    // would be null and would compare equal.
    EXPECT_NE(nullptr, wreck->dockHostRef);
    sgTablesFree();
}

TEST_F(SaveUniverse, AGasCloudFailsTheSaveAndTheGameGoesOn)
{
    SaveName save("gas");
    ASSERT_EQ(1, sgWriteGameFile(save.name()));
    const std::string earlier = readWholeFile(save.disk());
    ResourceObject cloud{};
    cloud.objtype = OBJ_GasType;
    listAppend(&universe.allObjects, &cloud.allNode, &cloud);
    EXPECT_EQ(0, sgWriteGameFile(save.name()));
    // The cloud is a local variable, so it has to leave the list before the test ends. Unlinking
    // it before the checks keeps the list sound whatever they find.
    listNodeUnlink(&cloud.allNode);
    // The save was refused for its content and not by a failing write, and here too the file of
    // the same name must stay as it was.
    EXPECT_EQ(earlier, readWholeFile(save.disk())) << "the earlier save stays";
    EXPECT_NE(nullptr, std::strstr(debugLastError(), "Gas clouds"));
}

TEST_F(SaveUniverse, TheHyperspaceRecordKeepsItsWindowButNotItsEffectAndABadStateIsRefused)
{
    SaveName save("hyperspace");
    SaveName good("hyperspace-good");
    SaveName bad("hyperspace-bad");
    Ship* ship = contents.ships[1];
    ShipHyperspaceRecord* record = spShipHyperspaceRecord(ship);
    ASSERT_NE(nullptr, record);
    // Only the address of this local matters: it stands for a running effect, and the effect
    // itself is not used.
    Effect stand{};
    record->transitStep = SP_TRANSIT_LEAVING;
    record->arrivalPoint[3] = 90.0f;
    record->offset = {1.0f, -2.0f, 3.0f};
    record->windowState = 3;
    record->windowProgress = 0.25f;
    record->windowSliceRate = 0.075f;
    record->windowEffect = &stand;
    const uint16_t id = ship->shipId;
    ASSERT_EQ(1, sgWriteGameFile(save.name()));
    // Leaving the effect out of the file may not be done by clearing the pointer in the live
    // record.
    EXPECT_EQ(&stand, record->windowEffect) << "the running ship keeps its effect";
    univTearDownGame();
    ASSERT_EQ(1, sgOpenGameFile(save.name()));
    ASSERT_EQ(1, sgReadGameBody());
    const ShipHyperspaceRecord* loaded = spShipHyperspaceRecord(univShipFromId(id, true));
    EXPECT_EQ(nullptr, loaded->windowEffect);
    EXPECT_EQ(SP_TRANSIT_LEAVING, loaded->transitStep);
    EXPECT_EQ(90.0f, loaded->arrivalPoint[3]);
    EXPECT_EQ(-2.0f, loaded->offset.y);
    EXPECT_EQ(3, loaded->windowState);
    EXPECT_EQ(0.25f, loaded->windowProgress);
    EXPECT_EQ(0.075f, loaded->windowSliceRate);

    // A window state or a transit step that no step makes refuses the file.
    for (const auto& [window, transit] : {std::pair{8, 0}, std::pair{-1, 0}, std::pair{0, 3}, std::pair{0, 8}}) {
        SCOPED_TRACE(std::to_string(window) + " " + std::to_string(transit));
        ShipHyperspaceRecord* wrong = spShipHyperspaceRecord(univShipFromId(id, true));
        wrong->windowState = window;
        wrong->transitStep = transit;
        ASSERT_EQ(1, sgWriteGameFile(bad.name()));
        // The same record is mended and written to a second file. After the bad file has been
        // refused the good one is loaded, which gives the next round a ship with this ID to
        // damage.
        wrong->windowState = 0;
        wrong->transitStep = 0;
        ASSERT_EQ(1, sgWriteGameFile(good.name()));
        univTearDownGame();
        ASSERT_EQ(1, sgOpenGameFile(bad.name()));
        EXPECT_EQ(0, sgReadGameBody());
        // The refused body is followed by a tear-down as well, so the good file is read into an
        // empty universe.
        univTearDownGame();
        ASSERT_EQ(1, sgOpenGameFile(good.name()));
        ASSERT_EQ(1, sgReadGameBody());
    }
}
