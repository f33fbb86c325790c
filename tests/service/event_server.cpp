/*
 * Receives datagrams on its own thread, decodes them and keeps the messages for the test to read.
 * Start binds the socket before launching Run; mLock guards the message list that Run fills and
 * Received copies.
 */
#include "tests/service/event_server.h"

#include "lib/common/QORException.h"
#include "lib/msg/MsgCatalogue.h"

namespace testsvc {

EventServer::EventServer() = default;

EventServer::~EventServer()
{
    // Set before the join, because Run leaves its loop only on seeing this flag.
    mStopping = true;
    if (mThread.joinable()) {
        mThread.join();
    }
}

uint16_t EventServer::Start()
{
    if (mSocket.Bind(0, false) != QORMisc::ES_NO_ERROR) {
        return 0;
    }
    mPort = mSocket.LocalPort();
    mThread = std::thread([this] { Run(); });
    return mPort;
}

QORMisc::SocketAddress EventServer::Address() const
{
    QORMisc::SocketAddress address{};
    QORMisc::EasySocket::MakeInetAddress(address, "127.0.0.1", mPort);
    return address;
}

std::vector<std::shared_ptr<QORMsg::BaseMessage>> EventServer::Received()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mReceived;
}

void EventServer::Run()
{
    while (!mStopping) {
        uint8_t datagram[1500];
        QORMisc::SocketAddress from{};
        int32_t length = 0;
        // A failed or empty receive goes back to the loop condition, which is where a stop is
        // noticed.
        if (mSocket.RecvFrom(datagram, sizeof datagram, from, length, 20) != QORMisc::ES_NO_ERROR || length <= 0) {
            continue;
        }
        try {
            std::shared_ptr<QORMsg::BaseMessage> message = QORMsg::DecodeServiceMessage(datagram, uint32_t(length));
            if (message) {
                std::lock_guard<std::mutex> hold(mLock);
                mReceived.push_back(message);
            }
        } catch (QORCommon::QORException& e) {
            // Caught here because an exception leaving the thread function would end the whole
            // process.
            e.SetLogged(false);
        }
    }
}

} // namespace testsvc
