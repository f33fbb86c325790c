#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "lib/common/Event.h"
#include "lib/common/TickCount.h"
#include "lib/socket/EasySocketEngine.h"
#include "tests/lib/socket_support.h"

using namespace QORMisc;

namespace {

// A pipe over the server end of a loopback connection, in an engine
// serviced by the test itself.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        listenOnLoopback(mListener);
        mPipe = new SocketPipe();
        connectPair(mListener, mPeer, mPipe->Socket());
        mEngine.AddPipe(mPipe);
    }

    // Services until done() holds (or a generous number of rounds passed).
    template <typename F>
    bool ServiceUntil(F done)
    {
        for (int i = 0; i < 20000; ++i) {
            mEngine.ServiceAllPipes();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    void PeerSend(const std::vector<uint8_t>& bytes)
    {
        int32_t sent = 0;
        ASSERT_EQ(ES_NO_ERROR, mPeer.Send(bytes.data(), int32_t(bytes.size()), sent, 5000));
    }

    EasySocket mListener;
    EasySocket mPeer;
    EasySocketEngine mEngine{1, 0, false};
    SocketPipe* mPipe = nullptr;
};

std::vector<uint8_t> framed(uint16_t bodyLength, uint8_t fill)
{
    std::vector<uint8_t> bytes = {uint8_t(bodyLength + 2), uint8_t((bodyLength + 2) >> 8)};
    bytes.insert(bytes.end(), bodyLength, fill);
    return bytes;
}

TEST_F(EngineFixture, StreamsAreCutIntoMessagesWhateverTheReadBoundaries)
{
    // Five messages of u16 prefixes, then sent one byte at a time.
    std::vector<uint8_t> stream;
    std::vector<std::vector<uint8_t>> bodies;
    for (int i = 0; i < 5; ++i) {
        std::vector<uint8_t> one = framed(uint16_t(i * 3), uint8_t('a' + i));
        stream.insert(stream.end(), one.begin(), one.end());
        bodies.emplace_back(size_t(i * 3), uint8_t('a' + i));
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 5; ++i) {
            mPipe->AddInCmd(new RecvPrefCmd(true, 3, false));
        }
        if (pass == 0) {
            for (uint8_t byte : stream) {
                PeerSend({byte});
                mEngine.ServiceAllPipes();
            }
        } else {
            PeerSend(stream);
        }
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(ServiceUntil([&] { return mPipe->InHeadDone(); })) << pass << " " << i;
            std::unique_ptr<PipeCmd> done = mPipe->PopInDone();
            auto* recv = static_cast<RecvPrefCmd*>(done.get());
            EXPECT_EQ(ES_NO_ERROR, recv->result);
            ASSERT_EQ(int32_t(bodies[size_t(i)].size()), recv->bytesReceived);
            EXPECT_EQ(bodies[size_t(i)], std::vector<uint8_t>(recv->buffer, recv->buffer + recv->bytesReceived));
        }
        EXPECT_FALSE(mPipe->Killed());
    }
}

TEST_F(EngineFixture, EveryPrefixKindCountsItself)
{
    struct Case {
        uint32_t kind;
        std::vector<uint8_t> prefix;
    } cases[] = {
        {0, {4}}, {1, {0x83}}, {2, {5, 0}}, {3, {0x02, 0x80}}, {4, {7, 0, 0, 0}}, {5, {0x04, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<RecvPrefCmd> probe(new RecvPrefCmd(true, c.kind, false));
        int64_t value;
        switch (c.kind) {
        case 0: value = int8_t(c.prefix[0]); break;
        case 1: value = c.prefix[0]; break;
        case 2:
        case 3: value = c.prefix[0] | c.prefix[1] << 8; break;
        default: value = c.prefix[0];
        }
        int32_t body = int32_t(value) - probe->prefixSize;
        mPipe->AddInCmd(probe.release());
        std::vector<uint8_t> bytes = c.prefix;
        bytes.insert(bytes.end(), size_t(body), 0x5A);
        PeerSend(bytes);
        ASSERT_TRUE(ServiceUntil([&] { return mPipe->InHeadDone(); })) << c.kind;
        std::unique_ptr<PipeCmd> done = mPipe->PopInDone();
        EXPECT_EQ(body, static_cast<RecvPrefCmd*>(done.get())->bytesReceived) << c.kind;
    }
}

TEST_F(EngineFixture, APrefixBeyondTheLimitKillsThePipe)
{
    mPipe->AddInCmd(new RecvPrefCmd(true, 5, false));
    PeerSend({0x05, 0xF4, 0x01, 0x00}); // 128,005: a body of 128,001 bytes
    ASSERT_TRUE(ServiceUntil([&] { return mPipe->Killed(); }));
    EXPECT_EQ(ES_TMSG_TOO_LARGE, mPipe->LastError());
    EXPECT_EQ(mPipe, mEngine.WaitForDonePipe(0));
    EXPECT_EQ(mPipe, mEngine.WaitForDonePipe(0));
    std::unique_ptr<PipeCmd> failed = mPipe->PopInAny();
    EXPECT_FALSE(failed->done);
    EXPECT_EQ(ES_NO_ERROR, failed->result);
}

TEST_F(EngineFixture, APrefixBelowItsOwnSizeKillsThePipe)
{
    mPipe->AddInCmd(new RecvPrefCmd(true, 5, false));
    PeerSend({0x03, 0x00, 0x00, 0x00});
    ASSERT_TRUE(ServiceUntil([&] { return mPipe->Killed(); }));
    EXPECT_EQ(ES_TMSG_TOO_LARGE, mPipe->LastError());
}

TEST_F(EngineFixture, TheLargestBodyIsAccepted)
{
    mPipe->AddInCmd(new RecvPrefCmd(false, 5, false));
    std::vector<uint8_t> bytes = {0x04, 0xF4, 0x01, 0x00}; // 128,004
    for (int i = 0; i < 128000; ++i) {
        bytes.push_back(uint8_t(i * 13));
    }
    std::thread sender([&] { PeerSend(bytes); });
    ASSERT_TRUE(ServiceUntil([&] { return mPipe->InHeadDone(); }));
    sender.join();
    std::unique_ptr<PipeCmd> done = mPipe->PopInDone();
    auto* recv = static_cast<RecvPrefCmd*>(done.get());
    ASSERT_EQ(128000, recv->bytesReceived);
    std::unique_ptr<uint8_t[]> body = recv->TakeBuffer();
    EXPECT_EQ(0, std::memcmp(body.get(), bytes.data() + 4, 128000));
}

TEST_F(EngineFixture, APeerThatClosesMidMessageKillsThePipe)
{
    mPipe->AddInCmd(new RecvPrefCmd(true, 3, false));
    PeerSend({10, 0, 1, 2, 3});
    mPeer.Close();
    ASSERT_TRUE(ServiceUntil([&] { return mPipe->Killed(); }));
    EXPECT_EQ(ES_SHUTDOWN, mPipe->LastError());
    std::unique_ptr<PipeCmd> failed = mPipe->PopInAny();
    EXPECT_EQ(ES_SHUTDOWN, failed->result);
    EXPECT_EQ(3, static_cast<RecvPrefCmd*>(failed.get())->bytesReceived);
}

TEST_F(EngineFixture, OutListRunsInOrderWhileTheInListReceives)
{
    // A send far larger than the socket buffers goes out over many steps.
    const size_t size = 16u << 20;
    auto* big = new uint8_t[size];
    for (size_t i = 0; i < size; ++i) {
        big[i] = uint8_t(i % 251);
    }
    mPipe->AddOutCmd(new SendCmd(big, int32_t(size), true, false));
    auto* small = new uint8_t[3]{'e', 'n', 'd'};
    mPipe->AddOutCmd(new SendCmd(small, 3, true, false));
    mPipe->AddInCmd(new RecvPrefCmd(true, 3, false));

    mEngine.ServiceAllPipes();
    EXPECT_EQ(2, mPipe->OutPending());
    EXPECT_FALSE(mPipe->OutHeadDone());
    PeerSend(framed(2, 'k'));
    ASSERT_TRUE(ServiceUntil([&] { return mPipe->InHeadDone(); }));
    EXPECT_EQ(2, mPipe->OutPending());

    std::vector<uint8_t> received;
    received.reserve(size + 3);
    std::vector<uint8_t> chunk(65536);
    ASSERT_TRUE(ServiceUntil([&] {
        int32_t got = 0;
        mPeer.Recv(chunk.data(), int32_t(chunk.size()), got, 0);
        received.insert(received.end(), chunk.begin(), chunk.begin() + got);
        return received.size() == size + 3;
    }));
    for (size_t i = 0; i < size; ++i) {
        ASSERT_EQ(uint8_t(i % 251), received[i]) << i;
    }
    EXPECT_EQ(0, std::memcmp(received.data() + size, "end", 3));
    std::unique_ptr<PipeCmd> first = mPipe->PopOutDone();
    EXPECT_EQ(int32_t(size), static_cast<SendCmd*>(first.get())->bytesSent);
    EXPECT_NE(nullptr, mPipe->PopOutDone());
    EXPECT_EQ(0, mPipe->OutPending());
}

TEST_F(EngineFixture, AWaitForEventHoldsTheReceivesBack)
{
    QORCommon::Event connected(true);
    mPipe->AddInCmd(new WaitForEventCmd(&connected, false, true));
    mPipe->AddInCmd(new RecvPrefCmd(true, 3, false));
    PeerSend(framed(1, 'z'));
    for (int i = 0; i < 50; ++i) {
        mEngine.ServiceAllPipes();
    }
    EXPECT_EQ(2, mPipe->InPending());
    EXPECT_EQ(nullptr, mEngine.WaitForDonePipe(0));
    mPipe->AddOutCmd(new SetEventCmd(&connected, true));
    ASSERT_TRUE(ServiceUntil([&] { return mPipe->InHeadDone(); }));
    EXPECT_EQ(mPipe, mEngine.WaitForDonePipe(0));
    EXPECT_EQ(0, mPipe->InPending());
}

TEST_F(EngineFixture, CloseNowRunsAtOnceAndStaysTheCallers)
{
    mPipe->AddInCmd(new RecvPrefCmd(true, 3, false));
    CloseNowCmd close(false, false, 0, false);
    mPipe->AddInCmd(&close);
    EXPECT_TRUE(close.done);
    EXPECT_TRUE(mPipe->Socket().IsInvalid());
    EXPECT_EQ(1, mPipe->InPending());
}

TEST(SocketEngine, DonePipesAreReportedInTurnAndKilledOnesFirst)
{
    EasySocketEngine engine(1, 0, false);
    SocketPipe* a = new SocketPipe();
    SocketPipe* b = new SocketPipe();
    a->SetLabel(1);
    b->SetLabel(2);
    engine.AddPipe(a);
    engine.AddPipe(b);
    for (int i = 0; i < 2; ++i) {
        a->AddOutCmd(new NoOpPayloadCmd(10 + i, false));
        b->AddOutCmd(new NoOpPayloadCmd(20 + i, false));
    }
    EXPECT_EQ(nullptr, engine.WaitForDonePipe(0));
    engine.ServiceAllPipes();
    std::vector<int32_t> seen;
    for (int i = 0; i < 4; ++i) {
        SocketPipe* pipe = engine.WaitForDonePipe(0);
        ASSERT_NE(nullptr, pipe);
        std::unique_ptr<PipeCmd> done = pipe->PopDoneCmd();
        seen.push_back(static_cast<NoOpPayloadCmd*>(done.get())->value);
    }
    EXPECT_EQ((std::vector<int32_t>{10, 20, 11, 21}), seen);
    EXPECT_EQ(nullptr, engine.WaitForDonePipe(0));

    b->AddOutCmd(new NoOpPayloadCmd(30, false));
    engine.ServiceAllPipes();
    a->Kill();
    EXPECT_EQ(a, engine.WaitForDonePipe(0));
    EXPECT_EQ(a, engine.WaitForDonePipe(0));
    engine.CloseAndDeletePipe(a);
    EXPECT_EQ(b, engine.WaitForDonePipe(0));
    EXPECT_EQ(1, engine.PipeCount());
    EXPECT_EQ(b, engine.PipeAt(0));
    EXPECT_EQ(nullptr, engine.PipeAt(1));
}

TEST(SocketEngine, AWaitEndsOnACompletionOrAWake)
{
    EasySocketEngine engine(1, 1, true);
    SocketPipe* pipe = new SocketPipe();
    engine.AddPipe(pipe);
    pipe->AddOutCmd(new TimerCmd(20, false));
    EXPECT_EQ(pipe, engine.WaitForDonePipe(10000));
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        engine.Wake();
    });
    pipe->PopOutDone();
    EXPECT_EQ(nullptr, engine.WaitForDonePipe(10000));
    waker.join();
}

// Services the engine until the pipe's in list has a done command, and pops it.
std::unique_ptr<PipeCmd> serviceUntilReceived(EasySocketEngine& engine, SocketPipe* pipe)
{
    std::unique_ptr<PipeCmd> done;
    for (int i = 0; i < 20000 && !done; ++i) {
        engine.ServiceAllPipes();
        done = pipe->PopInDone();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done;
}

TEST(SocketEngine, ConnectionsAreOpenedAcceptedAndJoinTheEngine)
{
    EasySocket::SetBindAddress(loopbackAddress());
    EasySocketEngine engine(2, 0, false);
    SocketPipe* server = new SocketPipe();
    engine.AddPipe(server);
    server->AddOutCmd(new OpenCmd(SOCKET_TCP, true));
    server->AddOutCmd(new BindCmd(0, true, false));
    server->AddOutCmd(new ListenCmd(4, true));
    engine.ServiceAllPipes();
    std::unique_ptr<PipeCmd> bound = server->PopOutDone();
    ASSERT_NE(nullptr, bound);
    uint16_t port = static_cast<BindCmd*>(bound.get())->port;
    ASSERT_NE(0, port);
    server->AddInCmd(new AcceptCmd(&engine, true, false));

    SocketPipe* client = new SocketPipe();
    engine.AddPipe(client);
    QORCommon::Event connected(true);
    client->AddOutCmd(new OpenCmd(SOCKET_TCP, true));
    client->AddOutCmd(new SmartConnectCmd(loopback(port), 2000, 3, true));
    client->AddOutCmd(new SetEventCmd(&connected, true));
    client->AddOutCmd(new SendCmd(new uint8_t[4]{4, 0, 'o', 'k'}, 4, true, true));

    std::unique_ptr<PipeCmd> accepted = serviceUntilReceived(engine, server);
    ASSERT_NE(nullptr, accepted);
    ASSERT_EQ(3, engine.PipeCount());
    SocketPipe* joined = engine.PipeAt(2);
    EXPECT_EQ(static_cast<AcceptCmd*>(accepted.get())->peerAddress, joined->Socket().RemoteAddress());
    joined->AddInCmd(new RecvPrefCmd(true, 3, false));
    std::unique_ptr<PipeCmd> message = serviceUntilReceived(engine, joined);
    ASSERT_NE(nullptr, message);
    auto* recv = static_cast<RecvPrefCmd*>(message.get());
    EXPECT_EQ(0, std::memcmp(recv->buffer, "ok", 2));
    EXPECT_TRUE(connected.IsSet());
}

// The command clock of the smart-connect test.
uint32_t sFakeNow = 0;
uint32_t fakeTicks()
{
    return sFakeNow;
}

TEST(SocketEngine, SmartConnectWaitsLongerOnEveryTryThenTimesOut)
{
    // A listener whose queue is full drops further connection requests, so
    // those attempts stay pending.
    EasySocket listener;
    uint16_t port = listenOnLoopback(listener, 0);
    std::vector<std::unique_ptr<EasySocket>> fillers;
    bool pending = false;
    for (int i = 0; i < 8 && !pending; ++i) {
        fillers.push_back(std::make_unique<EasySocket>(SOCKET_TCP));
        pending = fillers.back()->ConnectTry(loopback(port), 300) == ES_TIMED_OUT;
    }
    ASSERT_TRUE(pending) << "the loopback listener never filled up";

    QORCommon::SetTickSource(fakeTicks);
    sFakeNow = 5000;
    EasySocketEngine engine(1, 0, false);
    SocketPipe* pipe = new SocketPipe();
    engine.AddPipe(pipe);
    pipe->AddOutCmd(new OpenCmd(SOCKET_TCP, true));
    pipe->AddOutCmd(new SmartConnectCmd(loopback(port), 1000, 3, false));
    engine.ServiceAllPipes();
    struct Step {
        uint32_t at;
        bool killed;
    } steps[] = {{6000, false}, {6001, false}, {8001, false}, {8002, false}, {11002, false}, {11003, true}};
    for (const Step& step : steps) {
        sFakeNow = step.at;
        engine.ServiceAllPipes();
        EXPECT_EQ(step.killed, pipe->Killed()) << step.at;
    }
    EXPECT_EQ(ES_TIMED_OUT, pipe->LastError());
    std::unique_ptr<PipeCmd> failed = pipe->PopOutAny();
    EXPECT_EQ(4, static_cast<SmartConnectCmd*>(failed.get())->triesMade);
    EXPECT_EQ(ES_TIMED_OUT, failed->result);
    QORCommon::SetTickSource(nullptr);
}

// Two datagram pipes bound on loopback, in an engine the test services.
class DatagramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        EasySocket::SetBindAddress(loopbackAddress());
        engine.AddPipe(a);
        engine.AddPipe(b);
        for (SocketPipe* pipe : {a, b}) {
            pipe->AddOutCmd(new OpenCmd(SOCKET_UDP, true));
            pipe->AddOutCmd(new BindCmd(0, false, true));
        }
        engine.ServiceAllPipes();
        portB = b->Socket().LocalPort();
    }

    EasySocketEngine engine{1, 0, false};
    SocketPipe* a = new SocketPipe();
    SocketPipe* b = new SocketPipe();
    uint16_t portB = 0;
};

TEST_F(DatagramFixture, DatagramsTravelBetweenPipes)
{
    a->AddOutCmd(new SendToCmd(new uint8_t[3]{'u', 'd', 'p'}, 3, true, loopback(portB), true));
    b->AddInCmd(new RecvFromCmd(new uint8_t[16], 16, true, false));
    std::unique_ptr<PipeCmd> got = serviceUntilReceived(engine, b);
    ASSERT_NE(nullptr, got);
    auto* recv = static_cast<RecvFromCmd*>(got.get());
    EXPECT_EQ(3, recv->bytesReceived);
    EXPECT_EQ(0, std::memcmp(recv->buffer, "udp", 3));
    EXPECT_EQ(loopback(a->Socket().LocalPort()), recv->sender);
}

// A datagram larger than the receive buffer (error 10040) kills the pipe; its
// owner may clear that error, and the pipe then receives the next datagram.
TEST_F(DatagramFixture, AnOversizeDatagramLeavesAPipeItsOwnerCanKeep)
{
    b->AddInCmd(new RecvFromCmd(new uint8_t[16], 16, true, false));
    a->AddOutCmd(new SendToCmd(new uint8_t[64]{}, 64, true, loopback(portB), true));
    for (int i = 0; i < 20000 && !b->Killed(); ++i) {
        engine.ServiceAllPipes();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(b->Killed());
    EXPECT_EQ(ES_WSAEMSGSIZE, b->LastError());
    b->ClearError();
    EXPECT_FALSE(b->Killed());
    EXPECT_EQ(ES_NO_ERROR, b->LastError());
    a->AddOutCmd(new SendToCmd(new uint8_t[3]{'u', 'd', 'p'}, 3, true, loopback(portB), true));
    std::unique_ptr<PipeCmd> got = serviceUntilReceived(engine, b);
    ASSERT_NE(nullptr, got);
    auto* recv = static_cast<RecvFromCmd*>(got.get());
    EXPECT_EQ(3, recv->bytesReceived);
    EXPECT_EQ(0, std::memcmp(recv->buffer, "udp", 3));
}

// Commands that are not auto-delete belong to their owner: deleting the pipe
// leaves them alone and deletes only its own.
TEST(SocketEngine, APipeDeletesOnlyItsAutoDeleteCommands)
{
    NoOpPayloadCmd owned(7, false);
    auto* pipe = new SocketPipe();
    pipe->AddInCmd(&owned);
    pipe->AddOutCmd(new TimerCmd(1000, true));
    delete pipe;
    EXPECT_EQ(7, owned.value);
}

} // namespace
