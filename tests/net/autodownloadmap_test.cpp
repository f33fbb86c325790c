// The map download: which levels need one, the files player 0 lists and
// sends, the files another player writes, and the packets it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/netcmd_layer.h"
#include "../support/temp_folder.h"
#include "core/bigfile.h"
#include "core/file.h"
#include "core/maingame.h"
#include "net/autodownloadmap.h"
#include "net/net.h"
#include "net/netcmd.h"

namespace {

// Plays both ends of a map download in one process, with a temporary folder for each machine. A
// test fills the sender folder, lists and sends its files as player 0, and collects the packets
// from the test layer instead of a network. It then moves the base path to the receiver folder,
// becomes player 1 and feeds the packets in. The base path, the open archives, the net globals and
// the download's own state are shared by the whole process, so SetUp and TearDown must set and
// clear them around each test.
class MapDownload : public ::testing::Test {
protected:
    NetcmdTestLayer layer;
    TempFolder sender, receiver;
    void SetUp() override
    {
        autodownloadmapInit();
        netMultiplayerGame = 1;
        // Three players, so that a packet from player 2 comes from a valid player and is refused
        // only for not being from player 0.
        netPlayerCount = 3;
        netCaptainIndex = 0;
        useFolder(sender);
    }
    void TearDown() override
    {
        autodownloadmapFree();
        // The folders are members and are deleted after TearDown, so an archive opened inside one
        // has to be closed here first.
        bigFileArchivesClose();
        fileBasePathSet("");
        netGameReset();
    }
    static void useFolder(const TempFolder& folder) { ASSERT_TRUE(fileBasePathSet((folder.path() + "/").c_str())); }
    // A map-file packet of player sender.
    static std::vector<uint8_t> mapPacket(const std::string& path, const std::string& bytes, uint16_t count = 1,
                                          uint16_t from = 0)
    {
        // The head is 26 bytes: the file's size at 4, the path's length with its ending zero at 20
        // and the number of files in the download at 24. The path, its zero and the file's bytes
        // follow. For "Multiplayer\A\b.txt" holding "x" that is 26 + 20 + 1 = 47 bytes.
        std::vector<uint8_t> packet = netcmdTestPacket(NETCMD_PKT_MAP_FILE, from, uint32_t(bytes.size()), 26);
        netcmdWrite16(packet.data() + 20, uint16_t(path.size() + 1));
        netcmdWrite16(packet.data() + 24, count);
        packet.insert(packet.end(), path.begin(), path.end());
        packet.push_back(0);
        packet.insert(packet.end(), bytes.begin(), bytes.end());
        return packet;
    }
    std::vector<NetcmdSentPacket> sendAll()
    {
        // Each call sends one file and returns true once the last is out, or at once if none is
        // left, so the loop ends for an empty list too.
        while (!autodownloadmapSendNextFile()) {
        }
        return layer.take();
    }
};

std::string packetPath(const std::vector<uint8_t>& packet)
{
    // Reads up to the zero that ends the path, so the file's bytes behind it are not included.
    return std::string(reinterpret_cast<const char*>(packet.data() + 26));
}

TEST_F(MapDownload, OnlyALooseLevelOfAGameOfSeveralPlayersIsDownloaded)
{
    sender.write("Ostravine.level.txt", "in the archive\n");
    const std::string archive = sender.path() + "/Ostravine.big";
    // The loose text file is only the source of the packed one. Under its level name Stock2.level
    // exists in the archive alone, which makes it one of the game's own levels.
    ASSERT_TRUE(bigFileFastCreate(archive.c_str(),
                                  {{sender.path() + "/Ostravine.level.txt", "MultiPlayer\\Stock2\\Stock2.level"}},
                                  false, false));
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    sender.write("MultiPlayer/Custom2/Custom2.level", "loose\n");
    struct Case {
        const char* level;
        int32_t players;
        bool needed;
    };
    // The player count fills the %d, so "Custom%d" with 2 players means
    // MultiPlayer\Custom2\Custom2.level.
    const Case cases[] = {
        {"Stock%d", 2, false},  // one of the game's own levels
        {"Custom%d", 2, true},  // loose files
        {"Custom%d", 1, false}, // nobody to send it to
        {"..\\Up%d", 2, false}, // refused name: the level load fails on it
    };
    for (const Case& c : cases) {
        autodownloadmapSetLevel(c.level, c.players, c.players, c.players);
        EXPECT_EQ(c.needed ? 1 : 0, autodownloadmapNeeded()) << c.level << " " << c.players;
    }
}

// Nine files lie in the folders from Custom2 to Custom4, and four are listed. Left out are the
// file above the size limit, the empty one, the hidden one, the .mdb.bak one and the one in a
// subfolder.
TEST_F(MapDownload, PlayerZeroSendsEveryListedFileOfEachPlayerCountOnePerStep)
{
    sender.write("MultiPlayer/Custom2/Custom2.level", "two players\n");
    // 64000 bytes is the largest size still sent; the next file is one byte over and is skipped.
    sender.write("MultiPlayer/Custom2/edge.bin", std::string(64000, 'e'));
    sender.write("MultiPlayer/Custom2/huge.bin", std::string(64001, 'h'));
    sender.write("MultiPlayer/Custom2/empty.txt", "");
    sender.write("MultiPlayer/Custom2/.hidden", "x");
    sender.write("MultiPlayer/Custom2/notes.mdb.bak", "x");
    sender.write("MultiPlayer/Custom2/sub/inner.txt", "x");
    sender.write("MultiPlayer/Custom3/Custom3.level", "three players\n");
    sender.write("MultiPlayer/Custom4/Custom4.level", "four players\n");
    sender.write("MultiPlayer/Custom5/Custom5.level", "five players\n");
    netMyPlayerIndex = 0;
    // Three players now, with a range from 2 to 4: the folders of all three counts are listed, and
    // Custom5 lies outside the range.
    autodownloadmapSetLevel("Custom%d", 3, 2, 4);
    ASSERT_EQ(1, autodownloadmapNeeded());
    autodownloadmapListFiles();
    ASSERT_EQ(4, autodownloadmapListedCount());
    EXPECT_EQ(0.0f, autodownloadmapSentFraction());
    EXPECT_FALSE(autodownloadmapSendNextFile());
    // One of four files is out: 1 / 4 = 0.25.
    EXPECT_NEAR(0.25f, autodownloadmapSentFraction(), 1e-6f);
    // Taken before sendAll(), so that the single packet of the first step can be counted by
    // itself; the rest is appended to it below.
    std::vector<NetcmdSentPacket> sent = layer.take();
    ASSERT_EQ(1u, sent.size());
    const std::vector<NetcmdSentPacket> rest = sendAll();
    sent.insert(sent.end(), rest.begin(), rest.end());
    EXPECT_EQ(1.0f, autodownloadmapSentFraction());
    EXPECT_TRUE(autodownloadmapSendNextFile()) << "nothing more to send";

    const std::vector<std::string> paths = {"MultiPlayer\\Custom2\\Custom2.level", "MultiPlayer\\Custom2\\edge.bin",
                                            "MultiPlayer\\Custom3\\Custom3.level",
                                            "MultiPlayer\\Custom4\\Custom4.level"};
    ASSERT_EQ(paths.size(), sent.size());
    for (size_t i = 0; i < sent.size(); i++) {
        const std::vector<uint8_t>& packet = sent[i].bytes;
        EXPECT_EQ(-1, sent[i].player) << "broadcast";
        EXPECT_EQ(NETCMD_PKT_MAP_FILE, netcmdTestWord(packet, 0));
        EXPECT_EQ(paths[i], packetPath(packet));
        EXPECT_EQ(paths[i].size() + 1, netcmdTestWord(packet, 20));
        // Each packet carries the total, so a receiver can work out its progress from whichever
        // one comes first.
        EXPECT_EQ(4, netcmdTestWord(packet, 24));
        const uint32_t size = netcmdTestLong(packet, 4);
        // For edge.bin the path has 28 characters, so the packet is 26 + 28 + 1 + 64000 = 64055
        // bytes long.
        EXPECT_EQ(packet.size(), 26 + paths[i].size() + 1 + size);
    }
    EXPECT_EQ(64000u, netcmdTestLong(sent[1].bytes, 4));
}

TEST_F(MapDownload, AnotherPlayerWritesTheFilesAndCountsThemIn)
{
    sender.write("MultiPlayer/Custom2/Custom2.level", "the level\n");
    sender.write("MultiPlayer/Custom2/Player0.sphere", std::string(300, 's'));
    netMyPlayerIndex = 0;
    autodownloadmapSetLevel("Custom%d", 2, 2, 2);
    autodownloadmapListFiles();
    const std::vector<NetcmdSentPacket> sent = sendAll();
    ASSERT_EQ(2u, sent.size());

    // Forgets the sender's list and counts, since the same process now goes on as the receiving
    // machine.
    autodownloadmapReset();
    useFolder(receiver);
    netMyPlayerIndex = 1;
    // The files may come before this machine's level load begins.
    autodownloadmapPacketReceived(sent[0].bytes.data(), uint32_t(sent[0].bytes.size()));
    // Setting the level must not clear what has already come in: one of the two files is counted,
    // hence the fraction of 0.5 below.
    autodownloadmapSetLevel("Custom%d", 2, 0, 0);
    EXPECT_EQ(1, autodownloadmapNeeded());
    EXPECT_EQ(0, autodownloadmapAllReceived());
    EXPECT_EQ(0.5f, autodownloadmapReceivedFraction());
    autodownloadmapPacketReceived(sent[1].bytes.data(), uint32_t(sent[1].bytes.size()));
    autodownloadmapNothing();
    EXPECT_EQ(1, autodownloadmapAllReceived());
    EXPECT_EQ(1.0f, autodownloadmapReceivedFraction());
    EXPECT_EQ("the level\n", readWholeFile(receiver.path() + "/MultiPlayer/Custom2/Custom2.level"));
    EXPECT_EQ(std::string(300, 's'), readWholeFile(receiver.path() + "/MultiPlayer/Custom2/Player0.sphere"));
    autodownloadmapStatusText();
    EXPECT_STRNE("", autodownloadmapStatus());
}

// Each row breaks one rule for a path, a length or a sender, and must leave the received count at
// 0. The count is checked after every packet, so a failure names its row.
TEST_F(MapDownload, PacketsThatWouldLeaveTheLevelFoldersWriteNothing)
{
    useFolder(receiver);
    netMyPlayerIndex = 1;
    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
    };
    std::vector<uint8_t> unterminated = mapPacket("Multiplayer\\A\\b.txt", "");
    // With no file bytes the last byte of the packet is the path's ending zero, and this
    // overwrites it.
    unterminated.back() = 'x';
    std::vector<uint8_t> overrun = mapPacket("Multiplayer\\A\\b.txt", "abc");
    // The head now claims 4 bytes of file where 3 follow.
    netcmdWrite32(overrun.data() + 4, 4);
    std::vector<uint8_t> pathPastEnd = mapPacket("Multiplayer\\A\\b.txt", "");
    // The head claims a path of 200 bytes, but only 20 follow it.
    netcmdWrite16(pathPastEnd.data() + 20, 200);
    // The size row is one byte above the 64000 limit, and the last row keeps 25 bytes, one short
    // of a whole head.
    const Case cases[] = {
        {"absolute", mapPacket("\\Multiplayer\\A\\b.txt", "x")},
        {"a drive", mapPacket("C:Multiplayer\\A\\b.txt", "x")},
        {"a parent folder", mapPacket("Multiplayer\\..\\Tweak.script", "x")},
        {"a parent folder deeper down", mapPacket("Multiplayer\\A\\..\\..\\b.txt", "x")},
        {"outside the levels", mapPacket("Other\\A\\b.txt", "x")},
        {"forward slashes", mapPacket("Multiplayer\\A/../../b.txt", "x")},
        {"only the folder", mapPacket("Multiplayer\\", "x")},
        {"a folder name", mapPacket("Multiplayer\\A\\", "x")},
        {"a path not ended within its length", unterminated},
        {"a file running past the packet", overrun},
        {"a path running past the packet", pathPastEnd},
        {"a file above 64000 bytes", mapPacket("Multiplayer\\A\\big.bin", std::string(64001, 'b'))},
        {"from a player other than 0", mapPacket("Multiplayer\\A\\b.txt", "x", 1, 2)},
        {"the head cut short", std::vector<uint8_t>(pathPastEnd.begin(), pathPastEnd.begin() + 25)},
    };
    for (const Case& c : cases) {
        autodownloadmapPacketReceived(c.packet.data(), uint32_t(c.packet.size()));
        autodownloadmapNothing();
        EXPECT_EQ(0, autodownloadmapReceivedCount()) << c.what;
    }
    // This is where the first parent-folder row would have landed, directly in the base folder.
    EXPECT_EQ("", readWholeFile(receiver.path() + "/Tweak.script"));

    // Player 0 never takes files, and another machine takes a good one.
    const std::vector<uint8_t> good = mapPacket("Multiplayer\\A\\b.txt", "x");
    // The same packet is refused as player 0 and accepted as player 1, which shows that the
    // refusals above come from the packets and not from receiving being switched off.
    netMyPlayerIndex = 0;
    autodownloadmapPacketReceived(good.data(), uint32_t(good.size()));
    autodownloadmapNothing();
    EXPECT_EQ(0, autodownloadmapReceivedCount());
    netMyPlayerIndex = 1;
    autodownloadmapPacketReceived(good.data(), uint32_t(good.size()));
    autodownloadmapNothing();
    EXPECT_EQ(1, autodownloadmapReceivedCount());
    EXPECT_EQ("x", readWholeFile(receiver.path() + "/Multiplayer/A/b.txt"));
}

TEST_F(MapDownload, AFileOfTheGamesOwnArchivesIsNeverReplaced)
{
    useFolder(receiver);
    // Lies outside the level folders and serves only as the source for the archive.
    receiver.write("stock.txt", "the game's own\n");
    const std::string archive = receiver.path() + "/Ostravine.big";
    ASSERT_TRUE(bigFileFastCreate(
        archive.c_str(), {{receiver.path() + "/stock.txt", "MultiPlayer\\Stock2\\Stock2.level"}}, false, false));
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    netMyPlayerIndex = 1;
    const std::vector<uint8_t> packet = mapPacket("Multiplayer\\Stock2\\Stock2.level", "replaced\n");
    autodownloadmapPacketReceived(packet.data(), uint32_t(packet.size()));
    // The packet announces a download of one file, so counting it completes the download although
    // its bytes are dropped. Left uncounted, it would keep the receiver waiting for a file it
    // already has.
    EXPECT_EQ(1, autodownloadmapAllReceived()) << "counted, so that the load goes on";
    EXPECT_EQ("", readWholeFile(receiver.path() + "/MultiPlayer/Stock2/Stock2.level"));
}

} // namespace
