// Packet recording and playback: a recorded game played back gives the same
// universe after every packet; packet files are read chunk by chunk and
// damaged ones refused; numbered recordings are named after the level; the
// network log's text lines and binary records.
#include "net_fixture.h"

#include <cstdio>
#include <string>

#include "../support/fatal_exit.h"
#include "../support/temp_folder.h"
#include "../support/universe_digest.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/rng.h"
#include "net/captain.h"
#include "universe/univstats.h"
#include "universe/univtick.h"

namespace {

// The range constructor copies by length, so zero bytes inside a packet do not cut the result
// short.
std::vector<uint8_t> fileBytes(const std::string& path)
{
    const std::string text = readWholeFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Points the file base path at a fresh temporary folder and replaces the saving of a game by a
// hook that only notes the name. A recording made under a plain name therefore lands in the
// folder, where a test reads it back byte by byte or hands it to playback.
class NetRecord : public NetTest {
protected:
    TempFolder folder;
    // Static because the save hook is a plain function pointer and carries no object with it. The
    // list outlives a test, which is why SetUp clears it.
    static inline std::vector<std::string> saves;
    // Stands in for writing a saved game. The 1 reports success and lets the recording begin; a
    // hook returning 0 stops it, as the failed-save test shows.
    static int32_t fakeSave(const char* name)
    {
        saves.emplace_back(name);
        return 1;
    }
    void SetUp() override
    {
        NetTest::SetUp();
        saves.clear();
        // The base path is joined directly with a file name, hence the slash at its end.
        ASSERT_TRUE(fileBasePathSet((folder.path() + "/").c_str()));
        netcmdRecordSaveHookSet(fakeSave);
        mainGameRunning = 1;
    }
    // The log, the hook and the base path are global state that would reach into the next test.
    // The log is closed before its configuration is cleared, and the base fixture is torn down
    // last.
    void TearDown() override
    {
        netcmdNetlogClose();
        netcmdNetlogConfigure(0, "");
        netcmdRecordSaveHookSet(nullptr);
        fileBasePathSet(OV_BINARY_DIR "/data/");
        NetTest::TearDown();
    }
    // The test universe built anew from the same random streams (a saved
    // game would restore them).
    void freshUniverse()
    {
        // The order matters: the random streams are reset before the universe is started and
        // built, so that anything drawn on the way comes out the same each time. The contents are
        // emptied first so that nothing of the stopped universe stays in them.
        testUniverseStop();
        rngAllReset();
        testUniverseStart();
        contents = TestUniverse{};
        testUniverseBuild(&contents);
        // Set again after the rebuild, so that recording and playback find their files in the
        // temporary folder whatever path the rebuild left behind.
        ASSERT_TRUE(fileBasePathSet((folder.path() + "/").c_str()));
        mainGameRunning = 1;
    }
    // One sync packet's two universe ticks; the digest after them.
    static uint64_t packetStep()
    {
        univTickUpdate(UNIV_TICK_SECONDS);
        univTickUpdate(UNIV_TICK_SECONDS);
        return universeDigestHash();
    }
};

TEST_F(NetRecord, ARecordedGamePlaysBackIntoTheSameUniverseAfterEveryPacket)
{
    freshUniverse();
    netcmdRecordSetName("skirmish");
    // Giving a name only raises the request; the saved game and the recording itself follow in
    // netcmdRecordStart.
    EXPECT_EQ(1, univRecordingRequest);
    netcmdRecordStart();
    ASSERT_EQ(std::vector<std::string>{"skirmish"}, saves);
    EXPECT_EQ(1, netcmdRecordingOnePlayer);
    EXPECT_EQ(0, netCaptainIndex);
    EXPECT_EQ(1, netcmdMenuRecordingActive());

    // Orders become command packets that the local captain merges; each
    // executed packet is recorded.
    const uint64_t start = universeDigestHash();
    const std::string startText = universeDigest();
    std::vector<uint64_t> recorded;
    for (int step = 0; step < 12; step++) {
        // An order is given before the captain's step, so it goes into the packet of the same
        // step. Packets 1 and 6 thus carry commands, and the other ten are empty but recorded all
        // the same.
        if (step == 1) {
            NetShipList ships{own(0), own(1)};
            netcmdMoveShips(&universe.orders, ships, own(0)->position, Vector3{4000.0f, 1000.0f, -2000.0f});
        }
        if (step == 6) {
            NetShipList ships{own(2)};
            NetShipList targets{enemy(0)};
            netcmdAttackShips(&universe.orders, ships, targets);
        }
        // The captain's step produces the packet that the next line executes; without it the queue
        // would be empty and the call would return 0.
        netcmdCaptainStep();
        ASSERT_EQ(1, netcmdReceiveSyncPacket(&universe.orders)) << step;
        recorded.push_back(packetStep());
    }
    EXPECT_NE(recorded.front(), recorded.back()) << "the orders moved ships";

    // The recording has not been stopped yet, so finding all twelve packets here also shows that
    // they reach the file as they are executed.
    const std::vector<uint8_t> file = fileBytes(folder.path() + "/skirmish.pkts");
    // The stream is opened for reading only, so the cast does not lead to a write into the
    // constant buffer.
    FILE* stream = fmemopen(const_cast<uint8_t*>(file.data()), file.size(), "rb");
    ASSERT_NE(nullptr, stream);
    for (int packet = 0; packet < 12; packet++) {
        // This kind of recording has no game description in front: the very first chunk is already
        // packet 0.
        const NetcmdChunk chunk = netcmdChunkRead(stream);
        ASSERT_EQ(NetcmdChunkKind::Pack, chunk.kind) << packet;
        NetPacketHeader header;
        netcmdHeaderRead(chunk.bytes, &header);
        EXPECT_EQ(NETCMD_PKT_SYNC, header.type);
        EXPECT_EQ(0, header.sender) << "the local machine is its own captain";
        EXPECT_EQ(uint32_t(packet), header.number);
        // The chunk's bytes belong to the caller, who has to release them after use.
        memRelease(chunk.bytes);
    }
    EXPECT_EQ(NetcmdChunkKind::End, netcmdChunkRead(stream).kind);
    std::fclose(stream);

    // The same universe again, then the recording in place of the orders.
    netcmdInit(0);
    freshUniverse();
    // Everything below rests on this: from a different starting state, the digests after the
    // packets would say nothing about playback.
    ASSERT_EQ(start, universeDigestHash()) << universeDigestDifference(startText, universeDigest());
    netcmdPlaybackSetName("skirmish");
    netcmdPlaybackStart();
    EXPECT_EQ(1, netPlayback);
    for (size_t packet = 0; packet < recorded.size(); packet++) {
        // No order is given and no captain's step runs here; the call gets its packet from the
        // recording.
        ASSERT_EQ(1, netcmdReceiveSyncPacket(&universe.orders)) << packet;
        EXPECT_EQ(recorded[packet], packetStep()) << "after packet " << packet;
    }
    EXPECT_EQ(0, netcmdReceiveSyncPacket(&universe.orders)) << "the recording has ended";
    EXPECT_EQ(0, netcmdSyncErrors.packetErrors + netcmdSyncErrors.universeErrors);
}

TEST_F(NetRecord, AFailedSaveStartsNoRecordingAndAStopEndsTheAppends)
{
    // Without captures the lambda converts to the plain function pointer that the hook takes. Its
    // 0 reports a failed save.
    netcmdRecordSaveHookSet([](const char*) { return int32_t(0); });
    netcmdRecordSetName("lost");
    netcmdRecordStart();
    EXPECT_EQ(0, netcmdRecordingOnePlayer);
    EXPECT_EQ(0, netcmdMenuRecordingActive());
    // The player is told of the failure through the message list, whose first slot was still free.
    EXPECT_STREQ(langStrings[strErrorInSaveGameName], netcmdMessages[0].text);

    netcmdRecordSaveHookSet(fakeSave);
    netcmdRecordSetName("kept");
    netcmdRecordStart();
    const std::vector<uint8_t> packet = netcmdTestSyncPacket(0, 0);
    netcmdRecordExecuted(packet.data(), uint32_t(packet.size()));
    netcmdRecordStop();
    // The same packet is offered again after the stop. The file must equal a recording of one
    // packet, so this second copy may not be appended.
    netcmdRecordExecuted(packet.data(), uint32_t(packet.size()));
    EXPECT_EQ(netcmdTestRecording({packet}), fileBytes(folder.path() + "/kept.pkts"));
}

TEST_F(NetRecord, PacketFilesAreReadChunkByChunkAndDamageIsRefused)
{
    const std::vector<uint8_t> sync = netcmdTestSyncPacket(3, 0);
    // Strings byte vectors together, so that a damaged piece can follow an intact recording and
    // the reader has to get through the good part first.
    auto join = [](std::vector<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    using K = NetcmdChunkKind;
    // The kinds are the results of successive reads. Each list finishes with End or Bad, and
    // nothing is read from the stream after that.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::vector<K> kinds;
    };
    // The bad sizes sit right next to the limits: 615 against a description of 616 bytes, 23
    // against a header of 24, and one byte above the largest recorded packet. The unknown tag
    // comes with a correct size, so the tag alone is at fault. The cut head has 3 of its 8 bytes,
    // and the cut packet announces 40 bytes while 24 follow.
    const Case cases[] = {
        {"an empty file ends at once", {}, {K::End}},
        {"a first chunk of packets is the first packet", netcmdTestRecording({sync}), {K::Pack, K::End}},
        {"the game description, then packets",
         netcmdTestRecording({sync, sync}, 616),
         {K::Head, K::Pack, K::Pack, K::End}},
        {"a description of another size", netcmdTestRecording({sync}, 615), {K::Bad}},
        {"a packet shorter than its header",
         netcmdTestChunk(NETCMD_CHUNK_PACK, 23, std::vector<uint8_t>(23)),
         {K::Bad}},
        {"a packet above a sync queue's size",
         netcmdTestChunk(NETCMD_CHUNK_PACK, NETCMD_RECORDED_PACKET_MAX + 1,
                         std::vector<uint8_t>(NETCMD_RECORDED_PACKET_MAX + 1)),
         {K::Bad}},
        {"an unknown tag",
         join({netcmdTestRecording({sync}), netcmdTestChunk(0x4B4E554A, 24, sync)}),
         {K::Pack, K::Bad}},
        {"a chunk head cut short", join({netcmdTestRecording({sync}), {0x50, 0x41, 0x43}}), {K::Pack, K::Bad}},
        {"a packet cut short", netcmdTestChunk(NETCMD_CHUNK_PACK, 40, sync), {K::Bad}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.file;
        bytes.push_back(0); // fmemopen wants a buffer of at least one byte
        // The length given is that of the file without the added byte, so the reader does not see
        // it. For the empty case the length is 0 while the buffer pointer is still valid.
        FILE* stream = fmemopen(bytes.data(), c.file.size(), "rb");
        ASSERT_NE(nullptr, stream) << c.what;
        for (K kind : c.kinds) {
            const NetcmdChunk chunk = netcmdChunkRead(stream);
            EXPECT_EQ(int(kind), int(chunk.kind)) << c.what;
            if (chunk.kind == K::Pack) {
                // One comparison serves all cases because each intact packet in them is the same
                // sync packet.
                EXPECT_EQ(sync, std::vector<uint8_t>(chunk.bytes, chunk.bytes + chunk.size)) << c.what;
            }
            memRelease(chunk.bytes);
        }
        std::fclose(stream);
    }
}

// Damage is noticed when its chunk is read, not when playback starts: the packet in front of it is
// still delivered.
TEST_F(NetRecord, ADamagedRecordingEndsThePlaybackWithItsName)
{
    const std::vector<uint8_t> sync = netcmdTestSyncPacket(0, 0);
    std::vector<uint8_t> file = netcmdTestRecording({sync});
    const std::vector<uint8_t> bad = netcmdTestChunk(0x4B4E554A, 4, {1, 2, 3, 4});
    file.insert(file.end(), bad.begin(), bad.end());
    // The name has to follow the numbered pattern, here two players with local index 1, or
    // playback would be refused before any chunk is read.
    const std::string path = folder.write("Sample2_1.pkts", std::string(file.begin(), file.end()));
    int32_t players = 0, local = 0;
    ASSERT_TRUE(netcmdPlaybackStartNumbered(path.c_str(), &players, &local));
    uint32_t size = 0;
    uint8_t* first = netcmdPlaybackNextPacket(&size);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(sync.size(), size);
    memRelease(first);
    // The call ends the process, so EXPECT_EXIT runs it in a child process and matches what that
    // prints. The message has to name the damaged file.
    EXPECT_EXIT(netcmdPlaybackNextPacket(&size), testFatalExit(), "Bad packet recording in file .*Sample2_1.pkts");
}

TEST_F(NetRecord, ANumberedRecordingIsNamedAfterTheLevelAndPlaysBackFromItsName)
{
    // The doubled percent sign leaves "Sample%d" in the description. The number of players fills
    // the %d and the local index follows the underscore, so two players and index 1 give
    // "Sample2_1.pkts".
    std::snprintf(gameDescription.scenarioFile, sizeof gameDescription.scenarioFile, "Sample%%d");
    gameDescription.numPlayers = 2;
    gameDescription.numComputers = 3;
    gameDescription.password[0] = 'p';
    networkGame(1, 0);
    netcmdRecordNumberedName();
    const std::vector<uint8_t> sync = netcmdTestSyncPacket(0, 0);
    netcmdRecordExecuted(sync.data(), uint32_t(sync.size()));
    const std::string path = folder.path() + "/Sample2_1.pkts";
    std::vector<uint8_t> file = fileBytes(path);
    // Two chunks, each with a head of 8 bytes: the description of 616 and one empty sync packet of
    // 24, which makes 656 bytes.
    ASSERT_EQ(8u + 616u + 8u + sync.size(), file.size());

    // The head holds the description but never the game's password.
    gameDescription.password[0] = 0;
    EXPECT_EQ(netcmdTestRecording({sync}, 616), file);
    // Overwritten on purpose: the 3 expected after playback has started can then only have come
    // out of the file.
    gameDescription.numComputers = 0;
    netcmdInit(0);
    int32_t players = 0, local = 0;
    ASSERT_TRUE(netcmdPlaybackStartNumbered(path.c_str(), &players, &local));
    // These two are read from the file name, "2_1", unlike the number of computers, which is
    // stored in the description.
    EXPECT_EQ(2, players);
    EXPECT_EQ(1, local);
    EXPECT_EQ(3, gameDescription.numComputers) << "the description comes from the head";
    EXPECT_EQ(1, captainDisabled);
    uint32_t size = 0;
    uint8_t* packet = netcmdPlaybackNextPacket(&size);
    ASSERT_NE(nullptr, packet);
    memRelease(packet);
    // The end of a recording gives a null pointer, whereas a damaged chunk ends the program.
    EXPECT_EQ(nullptr, netcmdPlaybackNextPacket(&size));
}

TEST_F(NetRecord, NumberedNamesHoldOneDigitEachAndOnlyAPlainLevelName)
{
    struct Case {
        const char* pattern;
        int32_t me;
        const char* file; // null: nothing recorded
    };
    // A level name without %d is accepted and merely lacks the player count: "Fixed" becomes
    // "Fixed_0". A backslash, a second %d or another conversion such as %s makes the name
    // unusable, and then no recording starts.
    const Case cases[] = {
        {"Sample%d", 1, "Sample2_1.pkts"}, {"Fixed", 0, "Fixed_0.pkts"}, {"..\\Up%d", 0, nullptr},
        {"Sub\\Level%d", 0, nullptr},      {"Two%d%d", 0, nullptr},      {"Text%s", 0, nullptr},
    };
    for (const Case& c : cases) {
        std::snprintf(gameDescription.scenarioFile, sizeof gameDescription.scenarioFile, "%s", c.pattern);
        gameDescription.numPlayers = 2;
        // Resets what the case before left behind; a recording still active from an accepted name
        // would spoil the check for a refused one.
        netcmdInit(0);
        networkGame(c.me, 0);
        netcmdRecordNumberedName();
        const std::vector<uint8_t> sync = netcmdTestSyncPacket(0, 0);
        netcmdRecordExecuted(sync.data(), uint32_t(sync.size()));
        if (c.file != nullptr) {
            EXPECT_EQ(8u + 616u + 8u + sync.size(), fileBytes(folder.path() + "/" + c.file).size()) << c.pattern;
        } else {
            EXPECT_EQ(0, netcmdMenuRecordingActive()) << c.pattern;
        }
    }
    // Playback takes the third character before ".pkts" as the number of
    // players and the one before it as the local index: one digit each.
    struct Name {
        const char* name;
        bool plays;
        int32_t players, local;
    };
    // In "Big12_10" the third character before the extension is the underscore, not a digit.
    // "Sample2_2" asks for local index 2 where two players allow just 0 and 1. The last two have
    // the wrong extension and too short a name.
    const Name names[] = {
        {"Sample2_1.pkts", true, 2, 1}, {"Big12_10.pkts", false, 0, 0}, {"Sample2_2.pkts", false, 0, 0},
        {"Sample2_1.pkt", false, 0, 0}, {"x.pkts", false, 0, 0},
    };
    for (const Name& n : names) {
        const std::vector<uint8_t> file = netcmdTestRecording({netcmdTestSyncPacket(0, 0)});
        const std::string path = folder.write(n.name, std::string(file.begin(), file.end()));
        int32_t players = 0, local = 0;
        EXPECT_EQ(n.plays, netcmdPlaybackStartNumbered(path.c_str(), &players, &local)) << n.name;
        // A refused name leaves both outputs at the 0 they were given.
        EXPECT_EQ(n.players, players) << n.name;
        EXPECT_EQ(n.local, local) << n.name;
        // Ends the playback that an accepted name has started, so that the next name is judged
        // from a clean state.
        netcmdInit(0);
    }
}

TEST_F(NetRecord, TheTextLogPrintsTheLow16BitsOfThePacketNumber)
{
    const std::string log = folder.path() + "/net.txt";
    // Mode 1 is the text log and mode 2 the binary one. The mode and path must be set before the
    // log is opened.
    netcmdNetlogConfigure(1, log.c_str());
    netcmdNetlogOpen();
    // 70000 does not fit in 16 bits: 70000 - 65536 = 4464, the number expected in the line below.
    const std::vector<uint8_t> packet = netcmdTestSyncPacket(70000, 0);
    netcmdExecuteSyncPacket(&universe.orders, packet.data(), uint32_t(packet.size()));
    // Closed before it is read back, so that buffered output is in the file.
    netcmdNetlogClose();
    const NetcmdSyncEntry* entry = netcmdSyncLatest();
    ASSERT_NE(nullptr, entry);
    char line[200];
    int32_t objects = 0;
    // No tick has run since the packet was executed, so computing the checksum again gives the
    // value that was logged.
    const float checksum = univSyncChecksum(&objects);
    std::snprintf(line, sizeof line, "Packet:4464 Rand:%d Checksum:%f %d CDET:%d\n", int32_t(entry->random),
                  double(checksum), objects, entry->players);
    EXPECT_EQ(line, readWholeFile(log));
}

TEST_F(NetRecord, TheBinaryLogWritesTheChecksumsRecordsInOrder)
{
    const std::string log = folder.path() + "/net.bin";
    netcmdNetlogConfigure(2, log.c_str());
    netcmdNetlogOpen();
    // A value that is easy to recognise, looked for in the 'BOUN' record further down.
    universe.players[1].bountyLevel = 77;
    const std::vector<uint8_t> packet = netcmdTestSyncPacket(0x12345, 0);
    netcmdExecuteSyncPacket(&universe.orders, packet.data(), uint32_t(packet.size()));
    netcmdNetlogClose();
    const std::vector<uint8_t> bytes = fileBytes(log);
    // Walk the records: the ships' own, then 'CDET' per human player,
    // 'BOUN' and 'PPPP' last.
    std::vector<std::string> tags;
    size_t at = 0;
    // The sizes include the four bytes of the tag, so adding one to the position leads straight to
    // the next record.
    const std::pair<const char*, size_t> sizes[] = {{"SSSS", 48}, {"SRSR", 24}, {"SDSD", 12}, {"SMSM", 12},
                                                    {"CDET", 28}, {"BOUN", 12}, {"PPPP", 24}};
    while (at + 4 <= bytes.size()) {
        const std::string tag(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
        size_t length = 0;
        for (const auto& [name, size] : sizes) {
            if (tag == name) {
                length = size;
            }
        }
        ASSERT_NE(0u, length) << "unknown record " << tag << " at " << at;
        // Neighbouring records with the same tag count as one entry, which makes the list
        // independent of the number of ships. 'CDET' is exempt because its repeats are what is
        // being counted, one per human player.
        if (tags.empty() || tags.back() != tag || tag == "CDET") {
            tags.push_back(tag);
        }
        if (tag == "BOUN") {
            // The levels follow the tag as one byte per player: offset 4 is player 0 and offset 5
            // is player 1.
            EXPECT_EQ(77, bytes[at + 5]);
        }
        if (tag == "PPPP") {
            // The record keeps the low 16 bits of the packet number, so 0x12345 is logged as
            // 0x2345.
            EXPECT_EQ(0x2345, netcmdRead16(bytes.data() + at + 4));
            EXPECT_EQ(universe.frame, netcmdRead32(bytes.data() + at + 20));
        }
        at += length;
    }
    // A last record that was cut short would carry the position beyond the end of the file.
    EXPECT_EQ(bytes.size(), at);
    ASSERT_GE(tags.size(), 4u);
    const std::vector<std::string> last(tags.end() - 4, tags.end());
    EXPECT_EQ((std::vector<std::string>{"CDET", "CDET", "BOUN", "PPPP"}), last);
}

} // namespace
