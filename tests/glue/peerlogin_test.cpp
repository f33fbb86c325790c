// The glue's peer login with the directory server and the encryption of
// the messages that follow it.
#include <gtest/gtest.h>

#include "Win32/borea.h"
#include "Win32/boreadirectorynames.h"
#include "lib/common/StringConv.h"
#include "lib/msg/Auth/TMsgAuth1PeerToPeer.h"
#include "lib/msg/Dir/SMsgDirG2GetEntity.h"
#include "net/netglue.h"
#include "tests/glue/glue_support.h"
#include "tests/service/directory_server.h"

using namespace QORMisc;
using namespace QORMsg;

namespace {

// The two bytes differ, so a swapped byte order in a message header would show.
constexpr uint16_t kSessionId = 0x1234;

// A directory that lists the auth server and one chat room, and logs its
// clients in.
class PeerLoginTest : public OnlineGlueTest {
protected:
    // The directory holds two listings: /BoreaServers leads the client to the auth server, and
    // /Ostravine holds the chat room that is asked for after the peer login. All of it, with the
    // directory's own address, has to be in place before LogIn calls boreaStartup.
    void SetUp() override
    {
        OnlineGlueTest::SetUp();
        DirEntity auth;
        auth.SetType(DirEntity::kService);
        auth.SetName(u"AuthServer");
        const uint16_t authPort = mAuth.Start();
        auth.SetNetAddress({char(authPort >> 8), char(authPort & 0xFF), 127, 0, 0, 1});
        mDirectory.AddEntity(u"/BoreaServers", auth);
        DirEntity room;
        room.SetType(DirEntity::kService);
        room.SetName(u"BoreaRoutingServer");
        room.SetDisplayName(u"Lounge");
        // Port 0x2328 is 9000, high byte first, followed by 127.0.0.1.
        room.SetNetAddress({0x23, 0x28, 127, 0, 0, 1});
        mDirectory.AddEntity(u"/Ostravine", room);
        // The directory takes ownership of the peer login; tests reach it afterwards through
        // mDirectory.PeerLogin().
        mDirectory.UsePeerLogin(std::make_unique<testsvc::PeerLoginServer>("directory", kSessionId, true));
        DIRSERVER_NUM = 1;
        std::snprintf(DIRSERVER_IPSTRINGS.hosts[0], NETGLUE_HOST_CAPACITY, "127.0.0.1");
        DIRSERVER_PORTS.ports[0] = mDirectory.Start();
        // The room list is shared under this mutex. It is emptied so that rooms from an earlier
        // test are not counted.
        std::lock_guard rooms(netglueChannelMutex);
        netglueRooms.count = 0;
    }

    // Logged in with the auth server, by way of the directory's server list.
    void LogIn()
    {
        // No auth server is added by hand: the login waits until the directory's listing brings
        // the address of mAuth.
        ASSERT_EQ(1, boreaStartup(0, 1));
        boreaLogin("player", "pw");
        ASSERT_TRUE(WaitLoggedIn());
    }

    // Counts the messages of one kind that reached the directory. Service and type must both
    // match, and records without a message are passed over.
    size_t Count(uint32_t service, uint32_t type)
    {
        size_t count = 0;
        for (const testsvc::Record& record : mDirectory.Records()) {
            if (record.message && record.message->ServiceType() == service && record.message->MessageType() == type) {
                ++count;
            }
        }
        return count;
    }

    testsvc::AuthServer mAuth;
    testsvc::DirectoryServer mDirectory;
};

TEST_F(PeerLoginTest, TheGameDirectoryIsAskedForUnderThePeerLoginsSessionKey)
{
    LogIn();
    boreaRequestDirectory(0);
    ASSERT_TRUE(WaitForLog("Dumping Channel Reply: 1 Entities"));
    EXPECT_EQ(1u, Count(kAuth1PeerServiceType, TMsgAuth1Request::kMessageType));
    // The records stay in a local because query points to a message taken from the last of them.
    // The listing request is the last, as the peer login has to be finished before it can be sent.
    const std::vector<testsvc::Record> records = mDirectory.Records();
    const auto* query = records.back().As<SMsgDirG2GetEntity>();
    ASSERT_NE(nullptr, query);
    EXPECT_EQ(u"/Ostravine", query->Path());
    EXPECT_EQ(0x0602063Eu, query->GetFlags());
    EXPECT_EQ(6u, query->RequestedTypes().size());
    std::lock_guard rooms(netglueChannelMutex);
    ASSERT_EQ(1, netglueRooms.count);
    // The room appears under its display name, "Lounge"; its service name would give 'B'.
    EXPECT_EQ(u'L', char16_t(netglueRooms.rows[0].name[0]));

    // The next listing needs no new peer login.
    boreaRequestDirectory(0);
    // Two listings have now been answered while the count of peer logins stays at 1, so the
    // session key was used again.
    EXPECT_TRUE(pumpUntil([&] { return LogCount("Dumping Channel Reply: 1 Entities") == 2; }));
    EXPECT_EQ(1u, Count(kAuth1PeerServiceType, TMsgAuth1Request::kMessageType));
}

TEST_F(PeerLoginTest, AReplyUnderAnotherSessionIdDropsTheKeySoTheNextListingLogsInAgain)
{
    LogIn();
    // The challenge and the completion go out well; the game directory's
    // answer carries another session id.
    for (int i = 0; i < 2; ++i) {
        // Each reply takes one scripted fault, and an empty one leaves its reply unchanged. Two of
        // them let the peer login through, so that the third falls on the listing.
        mDirectory.Script(testsvc::Fault{});
    }
    testsvc::Fault wrongId;
    // Byte 1 is the low byte of the session id: 0x34 becomes 0xCB, and 0x1234 is read as 0x12CB.
    wrongId.rewrite = [](std::vector<uint8_t>& bytes) { bytes[1] ^= 0xFF; };
    mDirectory.Script(wrongId);
    boreaRequestDirectory(0);
    ASSERT_TRUE(WaitForLog("FAIL: Incorrect session id in non-Tmessage."));
    EXPECT_FALSE(BoreaTestAccess::HasDirSessionKey(*gBorea));
    EXPECT_FALSE(LogHas("Dumping Channel Reply"));

    // The connection whose key went is given up: the next listing starts
    // with a new peer login.
    boreaRequestDirectory(0);
    EXPECT_TRUE(WaitForLog("Dumping Channel Reply: 1 Entities"));
    // One peer login from before the bad reply and one after it. A count of 1 would mean that the
    // dropped key was still in use.
    EXPECT_EQ(2u, Count(kAuth1PeerServiceType, TMsgAuth1Request::kMessageType));
}

TEST_F(PeerLoginTest, ACompletionWithAnotherClientSecretIsRefused)
{
    LogIn();
    // Set after LogIn, which does not need the peer login, and before the listing, which does. The
    // completion then returns a secret that does not match the client's.
    mDirectory.PeerLogin()->SetWrongClientSecret(true);
    boreaRequestDirectory(0);
    EXPECT_TRUE(WaitForLog("FAIL: Invalid client secret received."));
    // With a single directory server in the list, one refused completion already exhausts the
    // fail-over, and neither a key nor a listing may come of it.
    EXPECT_TRUE(WaitForLog("BoreaInterface::DirFailOver FAILED all 1 dir servers."));
    EXPECT_FALSE(BoreaTestAccess::HasDirSessionKey(*gBorea));
    EXPECT_FALSE(LogHas("Dumping Channel Reply"));
}

// Messages fed to the glue's decryption as if they came on its pipes.
class SealTest : public GlueTest {
protected:
    void SetUp() override
    {
        GlueTest::SetUp();
        ASSERT_EQ(1, boreaStartup(1, 1));
    }
    void TearDown() override
    {
        // A pipe given up is closed through its commands; this one is no
        // engine's, so the test takes them.
        while (mPipe.PopOutAny()) {
        }
        GlueTest::TearDown();
    }

    // Builds a small message, encrypts it under the given key, session id and sequence number, and
    // returns a copy of the bytes, since the sealed message is freed on return. The message has to
    // be encoded before it can be encrypted.
    std::vector<uint8_t> Sealed(QORCrypt::BFSymmetricKey& key, uint16_t sessionId, uint16_t sequence)
    {
        SmallMessage plain;
        plain.SetServiceType(2);
        plain.SetMessageType(3);
        plain.Encode();
        std::unique_ptr<BaseMessage> sealed;
        EXPECT_TRUE(gBorea->EncryptMessage(plain, sealed, key, sessionId, &sequence));
        return {sealed->Bytes(), sealed->Bytes() + sealed->Length()};
    }

    // Feeds the bytes in as if they had arrived on pipe. The service and type are compared only
    // after a success, to show that the content came through and not just that the call returned
    // true.
    bool Opens(SocketPipe* pipe, const std::vector<uint8_t>& bytes)
    {
        std::unique_ptr<BaseMessage> plain;
        const bool opened = gBorea->DecryptMessage(pipe, bytes.data(), uint32_t(bytes.size()), plain);
        if (opened) {
            EXPECT_EQ(2u, plain->ServiceType());
            EXPECT_EQ(3u, plain->MessageType());
        }
        return opened;
    }

    // No connection stands behind this pipe. Its address is what the glue compares to tell which
    // session, and so which key, a message belongs to.
    SocketPipe mPipe;
};

TEST_F(SealTest, TheDirectoryConnectionRefusesARepeatedSequenceNumber)
{
    QORCrypt::BFSymmetricKey key(8, reinterpret_cast<const uint8_t*>("dirkey01"));
    // The session starts by expecting sequence number 1. Messages 1 and 2 are taken in turn, after
    // which a second message numbered 2 is out of order.
    BoreaTestAccess::SetDirSession(*gBorea, &mPipe, key, kSessionId, 1);
    const std::vector<uint8_t> first = Sealed(key, kSessionId, 1);
    EXPECT_EQ(6, first[0]);
    // The session id is written low byte first: 0x1234 becomes 0x34, 0x12.
    EXPECT_EQ(0x34, first[1]);
    EXPECT_EQ(0x12, first[2]);
    EXPECT_TRUE(Opens(&mPipe, first));
    EXPECT_TRUE(Opens(&mPipe, Sealed(key, kSessionId, 2)));
    EXPECT_FALSE(Opens(&mPipe, Sealed(key, kSessionId, 2)));
    EXPECT_TRUE(LogHas("FAIL: Invalid sequence number received on non-Tmessage."));
    // A wrong sequence number costs the whole session: the key is dropped and the pipe no longer
    // counts as the directory connection.
    EXPECT_FALSE(BoreaTestAccess::HasDirSessionKey(*gBorea));
    EXPECT_FALSE(BoreaTestAccess::Holds(*gBorea, &mPipe, BoreaTestAccess::Role::Dir));
}

// Unlike a failure on the directory session, a message that does not open under the game key
// leaves that key in place.
TEST_F(SealTest, AMessageUnderAnotherGameKeyIsDroppedAndTheKeyStays)
{
    // A copy of the 8 key bytes, so that the comparison at the end would notice a change made in
    // place.
    const std::vector<uint8_t> before(boreaGetGameKey(), boreaGetGameKey() + 8);
    QORCrypt::BFSymmetricKey game(8, before.data());
    QORCrypt::BFSymmetricKey other(8, reinterpret_cast<const uint8_t*>("otherkey"));
    SmallMessage plain;
    plain.SetServiceType(2);
    plain.SetMessageType(3);
    plain.Encode();
    // The wrong key goes first, so the success with the right one also shows that the failure did
    // no harm.
    for (auto* key : {&other, &game}) {
        std::unique_ptr<BaseMessage> sealed;
        // These messages are sealed without a sequence number, hence the null pointer.
        ASSERT_TRUE(gBorea->EncryptMessage(plain, sealed, *key, 0, nullptr));
        std::unique_ptr<BaseMessage> opened;
        EXPECT_EQ(key == &game, gBorea->DecryptMessage(&mPipe, sealed->Bytes(), sealed->Length(), opened));
    }
    EXPECT_EQ(before, std::vector<uint8_t>(boreaGetGameKey(), boreaGetGameKey() + 8));
}

TEST_F(SealTest, NoRoutingMessageLeavesBeforeTheRoutingPeerLogin)
{
    SmallMessage message;
    message.SetServiceType(1);
    message.SetMessageType(2);
    // Without a session key the call has to return false and must not fall back to sending the
    // message unencrypted.
    EXPECT_FALSE(gBorea->EncryptAndSendRoutingMsg(message, 0));
    EXPECT_TRUE(LogHas("FAIL: Don't have routing server session key"));
}

} // namespace
