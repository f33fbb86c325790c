#include "tests/service/service_link.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace testsvc {

using namespace QORMisc;

std::vector<uint8_t> BytesOf(const QORMsg::TRawMsg& message)
{
    return std::vector<uint8_t>(message.Bytes(), message.Bytes() + message.Length());
}

std::vector<uint8_t> BodyOf(const QORMsg::BaseMessage& message)
{
    std::vector<uint8_t> bytes = BytesOf(message);
    size_t header = message.HeaderLength();
    return bytes.size() > header ? std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(header), bytes.end())
                                 : std::vector<uint8_t>();
}

std::vector<uint8_t> Frame(Prefix prefix, const std::vector<uint8_t>& message, std::optional<uint32_t> prefixValue)
{
    uint32_t size = prefix == Prefix::U16 ? 2 : 4;
    uint32_t value = prefixValue ? *prefixValue : uint32_t(message.size()) + size;
    std::vector<uint8_t> framed;
    for (uint32_t i = 0; i < size; ++i) {
        framed.push_back(uint8_t(value >> (8 * i)));
    }
    framed.insert(framed.end(), message.begin(), message.end());
    return framed;
}

ServiceClient::ServiceClient(Prefix prefix) : mPrefix(prefix), mPipe(new SocketPipe())
{
    mEngine.AddPipe(mPipe);
}

ServiceClient::~ServiceClient() = default;

template <typename F>
bool ServiceClient::ServiceUntil(F done, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        mEngine.ServiceAllPipes();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

int32_t ServiceClient::Connect(uint16_t port, int timeoutMs)
{
    SocketAddress address;
    int32_t rc = EasySocket::MakeInetAddress(address, "127.0.0.1", port);
    if (rc != ES_NO_ERROR) {
        return rc;
    }
    mPipe->AddOutCmd(new OpenCmd(SOCKET_TCP, true));
    mPipe->AddOutCmd(new SmartConnectCmd(address, timeoutMs, 1, true));
    if (!ServiceUntil([&] { return mPipe->Killed() || mPipe->OutPending() == 0; }, timeoutMs)) {
        return ES_TIMED_OUT;
    }
    return mPipe->Killed() ? mPipe->LastError() : ES_NO_ERROR;
}

int32_t ServiceClient::Send(QORMsg::BaseMessage& message, int timeoutMs)
{
    message.Encode();
    return SendRaw(Frame(mPrefix, BytesOf(message)), timeoutMs);
}

int32_t ServiceClient::SendRaw(const std::vector<uint8_t>& bytes, int timeoutMs)
{
    auto* buffer = new uint8_t[bytes.size()];
    std::memcpy(buffer, bytes.data(), bytes.size());
    mPipe->AddOutCmd(new SendCmd(buffer, int32_t(bytes.size()), true, true));
    if (!ServiceUntil([&] { return mPipe->Killed() || mPipe->OutPending() == 0; }, timeoutMs)) {
        return ES_TIMED_OUT;
    }
    return mPipe->Killed() ? mPipe->LastError() : ES_NO_ERROR;
}

std::optional<std::vector<uint8_t>> ServiceClient::Receive(int timeoutMs)
{
    if (!mReceivePosted) {
        mPipe->AddInCmd(new RecvPrefCmd(true, uint32_t(mPrefix), false));
        mReceivePosted = true;
    }
    if (!ServiceUntil([&] { return mPipe->Killed() || mPipe->InHeadDone(); }, timeoutMs) || !mPipe->InHeadDone()) {
        return std::nullopt;
    }
    std::unique_ptr<PipeCmd> done = mPipe->PopInDone();
    mReceivePosted = false;
    auto* receive = static_cast<RecvPrefCmd*>(done.get());
    return std::vector<uint8_t>(receive->buffer, receive->buffer + receive->bytesReceived);
}

bool ServiceClient::WaitClosed(int timeoutMs)
{
    // Messages that arrive meanwhile are dropped.
    return ServiceUntil(
        [&] {
            if (!mReceivePosted || mPipe->InHeadDone()) {
                mPipe->PopInDone();
                mPipe->AddInCmd(new RecvPrefCmd(true, uint32_t(mPrefix), false));
                mReceivePosted = true;
            }
            return mPipe->Killed();
        },
        timeoutMs);
}

bool ServiceClient::Closed() const
{
    return mPipe->Killed();
}

int32_t ServiceClient::LastError() const
{
    return mPipe->LastError();
}

} // namespace testsvc
