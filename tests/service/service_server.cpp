#include "tests/service/service_server.h"

#include <arpa/inet.h>

#include <cstring>

#include "lib/common/QORException.h"
#include "lib/msg/MsgCatalogue.h"

namespace testsvc {

using namespace QORMisc;

// ---------------------------------------------------------------- faults

Fault Fault::Close()
{
    Fault fault;
    fault.close = true;
    return fault;
}

Fault Fault::Delay(int milliseconds)
{
    Fault fault;
    fault.delayMs = milliseconds;
    return fault;
}

Fault Fault::Truncate(size_t keep)
{
    Fault fault;
    fault.rewrite = [keep](std::vector<uint8_t>& bytes) {
        if (bytes.size() > keep) {
            bytes.resize(keep);
        }
    };
    return fault;
}

Fault Fault::MessageType(uint16_t type)
{
    Fault fault;
    fault.rewrite = [type](std::vector<uint8_t>& bytes) {
        if (!bytes.empty() && bytes[0] == 3 && bytes.size() >= 3) {
            bytes[2] = uint8_t(type);
        } else if (!bytes.empty() && bytes[0] == 5 && bytes.size() >= 5) {
            bytes[3] = uint8_t(type);
            bytes[4] = uint8_t(type >> 8);
        }
    };
    return fault;
}

Fault Fault::Append(const std::vector<uint8_t>& more)
{
    Fault fault;
    fault.rewrite = [more](std::vector<uint8_t>& bytes) { bytes.insert(bytes.end(), more.begin(), more.end()); };
    return fault;
}

Fault Fault::Prefix(uint32_t value)
{
    Fault fault;
    fault.prefix = value;
    return fault;
}

Fault Fault::Replace(const std::vector<uint8_t>& replacement)
{
    Fault fault;
    fault.rewrite = [replacement](std::vector<uint8_t>& bytes) { bytes = replacement; };
    return fault;
}

// ---------------------------------------------------------------- set-up

ServiceServer::ServiceServer(const char* name, testsvc::Prefix prefix) : mName(name), mPrefix(prefix), mEcho(false)
{
}

ServiceServer::~ServiceServer()
{
    Stop();
}

uint16_t ServiceServer::Start()
{
    mEngine = std::make_unique<EasySocketEngine>(1, 0, false);
    mListener = new SocketPipe();
    EasySocket::SetBindAddress(htonl(INADDR_LOOPBACK));
    mListener->Socket().SetType(SOCKET_TCP);
    if (mListener->Socket().Bind(0, true) != ES_NO_ERROR || mListener->Socket().Listen(16) != ES_NO_ERROR) {
        delete mListener;
        mListener = nullptr;
        mEngine.reset();
        return 0;
    }
    mPort = mListener->Socket().LocalPort();
    mEngine->AddPipe(mListener);
    mListener->AddInCmd(new AcceptCmd(mEngine.get(), false, false));
    mStopping = false;
    mThread = std::thread(&ServiceServer::Run, this);
    return mPort;
}

void ServiceServer::Stop()
{
    {
        std::lock_guard<std::mutex> hold(mLock);
        mStopping = true;
    }
    if (mThread.joinable()) {
        mThread.join();
    }
    mConnections.clear();
    mEngine.reset();
    mListener = nullptr;
}

void ServiceServer::SetEcho(bool echo)
{
    std::lock_guard<std::mutex> hold(mLock);
    mEcho = echo;
}

void ServiceServer::Script(const Fault& fault)
{
    std::lock_guard<std::mutex> hold(mLock);
    mFaults.push_back(fault);
}

void ServiceServer::ScriptStatus(int16_t status)
{
    std::lock_guard<std::mutex> hold(mLock);
    mStatuses.push_back(status);
}

// ---------------------------------------------------------------- the test's view

std::vector<Record> ServiceServer::Records()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mRecords;
}

template <typename F>
bool ServiceServer::WaitUntil(F done, int timeoutMs)
{
    std::unique_lock<std::mutex> hold(mLock);
    return mChanged.wait_for(hold, std::chrono::milliseconds(timeoutMs), done);
}

bool ServiceServer::WaitForRecords(size_t count, int timeoutMs)
{
    return WaitUntil([&] { return mRecords.size() >= count; }, timeoutMs);
}

std::vector<uint32_t> ServiceServer::OpenConnections()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mOpen;
}

bool ServiceServer::WaitForConnections(size_t count, int timeoutMs)
{
    return WaitUntil([&] { return mOpen.size() >= count; }, timeoutMs);
}

std::vector<uint32_t> ServiceServer::ClosedConnections()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mClosed;
}

bool ServiceServer::WaitForClosed(size_t count, int timeoutMs)
{
    return WaitUntil([&] { return mClosed.size() >= count; }, timeoutMs);
}

void ServiceServer::UsePeerLogin(std::unique_ptr<PeerLoginServer> login)
{
    mPeerLogin = std::move(login);
}

std::vector<uint8_t> ServiceServer::Outbound(uint32_t connection, QORMsg::BaseMessage& message)
{
    message.Encode();
    std::vector<uint8_t> bytes = BytesOf(message);
    return mPeerLogin ? mPeerLogin->Seal(connection, bytes) : bytes;
}

void ServiceServer::Push(uint32_t connection, QORMsg::BaseMessage& message)
{
    PushRaw(connection, Frame(mPrefix, Outbound(connection, message)));
}

void ServiceServer::PushRaw(uint32_t connection, const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> hold(mLock);
    mPushes.push_back({connection, Outgoing{Clock::now(), bytes, false}});
}

// ---------------------------------------------------------------- server-thread sends

int16_t ServiceServer::NextStatus(int16_t otherwise)
{
    std::lock_guard<std::mutex> hold(mLock);
    if (mStatuses.empty()) {
        return otherwise;
    }
    int16_t status = mStatuses.front();
    mStatuses.pop_front();
    return status;
}

void ServiceServer::Send(uint32_t connection, QORMsg::BaseMessage& message)
{
    Queue(connection, Outgoing{Clock::now(), Frame(mPrefix, Outbound(connection, message)), false});
}

void ServiceServer::Answer(uint32_t connection, QORMsg::BaseMessage& message)
{
    std::optional<Fault> fault;
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (!mFaults.empty()) {
            fault = mFaults.front();
            mFaults.pop_front();
        }
    }
    std::vector<uint8_t> bytes = Outbound(connection, message);
    Outgoing outgoing{Clock::now(), {}, false};
    if (fault) {
        outgoing.due += std::chrono::milliseconds(fault->delayMs);
        outgoing.close = fault->close;
        if (fault->rewrite) {
            fault->rewrite(bytes);
        }
    }
    if (!outgoing.close) {
        outgoing.bytes = Frame(mPrefix, bytes, fault ? fault->prefix : std::nullopt);
    }
    Queue(connection, std::move(outgoing));
}

void ServiceServer::CloseConnection(uint32_t connection)
{
    Queue(connection, Outgoing{Clock::now(), {}, true});
}

void ServiceServer::Queue(uint32_t id, Outgoing outgoing)
{
    auto found = mConnections.find(id);
    if (found != mConnections.end()) {
        found->second.queue.push_back(std::move(outgoing));
        Flush(found->second);
    }
}

void ServiceServer::Flush(Connection& connection)
{
    while (!connection.queue.empty() && connection.queue.front().due <= Clock::now()) {
        Outgoing& next = connection.queue.front();
        if (next.close) {
            connection.pipe->AddOutCmd(new CloseCmd(false, false, 0, true));
        } else {
            auto* buffer = new uint8_t[next.bytes.size()];
            std::memcpy(buffer, next.bytes.data(), next.bytes.size());
            connection.pipe->AddOutCmd(new SendCmd(buffer, int32_t(next.bytes.size()), true, true));
        }
        connection.queue.pop_front();
    }
}

// ---------------------------------------------------------------- the server thread

void ServiceServer::Run()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(mLock);
            if (mStopping) {
                return;
            }
        }
        TakePushes();
        mEngine->ServiceAllPipes();
        Accept();
        for (auto it = mConnections.begin(); it != mConnections.end();) {
            uint32_t id = it->first;
            Connection& connection = it->second;
            ServiceConnection(id, connection);
            if (!connection.pipe->Killed()) {
                ++it;
                continue;
            }
            mEngine->CloseAndDeletePipe(connection.pipe);
            it = mConnections.erase(it);
            {
                std::lock_guard<std::mutex> hold(mLock);
                std::erase(mOpen, id);
                mClosed.push_back(id);
            }
            mChanged.notify_all();
            Closed(id);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

void ServiceServer::TakePushes()
{
    std::vector<std::pair<uint32_t, Outgoing>> pushes;
    {
        std::lock_guard<std::mutex> hold(mLock);
        pushes.swap(mPushes);
    }
    for (auto& [id, outgoing] : pushes) {
        Queue(id, std::move(outgoing));
    }
}

void ServiceServer::Accept()
{
    std::unique_ptr<PipeCmd> done = mListener->PopInDone();
    if (!done) {
        return;
    }
    std::unique_ptr<SocketPipe> pipe = static_cast<AcceptCmd*>(done.get())->TakeAcceptedPipe();
    mListener->AddInCmd(new AcceptCmd(mEngine.get(), false, false));
    if (!pipe) {
        return;
    }
    uint32_t id = mNextConnection++;
    Connection& connection = mConnections[id];
    connection.pipe = pipe.release();
    connection.pipe->SetLabel(int32_t(id));
    mEngine->AddPipe(connection.pipe);
    connection.pipe->AddInCmd(new RecvPrefCmd(true, uint32_t(mPrefix), false));
    {
        std::lock_guard<std::mutex> hold(mLock);
        mOpen.push_back(id);
    }
    mChanged.notify_all();
}

void ServiceServer::ServiceConnection(uint32_t id, Connection& connection)
{
    Flush(connection);
    while (connection.pipe->InHeadDone()) {
        std::unique_ptr<PipeCmd> done = connection.pipe->PopInDone();
        auto* receive = static_cast<RecvPrefCmd*>(done.get());
        connection.pipe->AddInCmd(new RecvPrefCmd(true, uint32_t(mPrefix), false));
        Receive(id, receive->buffer, uint32_t(receive->bytesReceived));
    }
}

void ServiceServer::Receive(uint32_t id, const uint8_t* bytes, uint32_t length)
{
    Record record;
    record.connection = id;
    record.bytes.assign(bytes, bytes + length);
    const QORMsg::WireForm form = QORMsg::WireFormOf(length > 0 ? bytes[0] : 0);
    if (mPeerLogin && length > 0 && (form == QORMsg::WireForm::EncryptedMini || form == QORMsg::WireForm::EncryptedSmall)) {
        if (std::optional<std::vector<uint8_t>> opened = mPeerLogin->Open(id, record.bytes)) {
            record.bytes = std::move(*opened);
        }
    }
    try {
        record.message = QORMsg::DecodeServiceMessage(record.bytes.data(), uint32_t(record.bytes.size()));
        if (!record.message) {
            record.error = "no class for this message";
        }
    } catch (QORCommon::QORException& e) {
        e.SetLogged(false);
        record.error = e.what();
    }
    bool echo;
    {
        std::lock_guard<std::mutex> hold(mLock);
        mRecords.push_back(record);
        echo = mEcho;
    }
    mChanged.notify_all();
    if (!record.message) {
        return;
    }
    if (mPeerLogin) {
        if (std::unique_ptr<QORMsg::BaseMessage> answer = mPeerLogin->Handle(id, *record.message)) {
            Answer(id, *answer);
            return;
        }
    }
    if (echo) {
        ServiceServer::Handle(id, record);
    } else {
        Handle(id, record);
    }
}

void ServiceServer::Handle(uint32_t connection, const Record& record)
{
    std::unique_ptr<QORMsg::TRawMsg> copy = record.message->Clone();
    Answer(connection, static_cast<QORMsg::BaseMessage&>(*copy));
}

void ServiceServer::Closed(uint32_t) {}

} // namespace testsvc
