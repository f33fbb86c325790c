// The test service: in-process stand-ins for the online service's servers,
// written with the library's own message classes from the server's side of
// each exchange.  None of the real servers can be reached, so every test of
// the client's service code talks to one of these.
//
// ServiceServer is what every kind shares: it listens on an ephemeral port
// of 127.0.0.1, accepts any number of connections and services them on a
// thread of its own through the library's socket engine; it decodes every
// message it receives with the service catalogue and records it; and it
// answers through a kind's behaviour (Handle), or, in echo mode, with the
// decoded message encoded again.  A test scripts it to answer wrongly: the
// next answers can be delayed, cut short, retyped, lengthened, put behind a
// false prefix, replaced or turned into a closed connection, and the next
// statuses can be set (Fault, ScriptStatus).
//
// The kinds (routing_server.h, factory_server.h, firewall_server.h,
// directory_server.h) add their servers' behaviour; later ones add peer
// login, auth, HTTP and events on the same frame.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lib/socket/EasySocketEngine.h"
#include "tests/service/peer_login.h"
#include "tests/service/service_link.h"

namespace testsvc {

// What the server does to its next answer instead of sending it well.
struct Fault {
    int delayMs = 0;                                     // hold the answer back so long
    bool close = false;                                  // close the connection instead
    std::optional<uint32_t> prefix;                      // this prefix instead of the length
    std::function<void(std::vector<uint8_t>&)> rewrite;  // change the encoded message

    static Fault Close();
    static Fault Delay(int milliseconds);
    // A short body: the first keep bytes of the message.
    static Fault Truncate(size_t keep);
    // Another message type in the header (a wrong type).
    static Fault MessageType(uint16_t type);
    // Bytes after the message (an odd addressee list, trailing bytes).
    static Fault Append(const std::vector<uint8_t>& bytes);
    // The message behind a false prefix (oversize, or shorter than itself).
    static Fault Prefix(uint32_t value);
    // These bytes in place of the message.
    static Fault Replace(const std::vector<uint8_t>& bytes);
};

// One message as the server received it.
struct Record {
    uint32_t connection = 0;
    std::vector<uint8_t> bytes;
    std::shared_ptr<QORMsg::BaseMessage> message; // null when not decoded
    std::string error;                            // why it was not decoded

    template <typename T>
    const T* As() const
    {
        return dynamic_cast<const T*>(message.get());
    }
};

class ServiceServer {
public:
    ServiceServer(const char* name, Prefix prefix);
    ServiceServer(const ServiceServer&) = delete;
    ServiceServer& operator=(const ServiceServer&) = delete;
    virtual ~ServiceServer();

    // Listens on 127.0.0.1 and starts the server thread; returns the port.
    uint16_t Start();
    // Ends the thread and every connection.  A kind's destructor calls it.
    void Stop();
    uint16_t Port() const { return mPort; }
    const std::string& Name() const { return mName; }
    Prefix Framing() const { return mPrefix; }

    // Echo mode: answer every decoded message with itself, encoded again.
    void SetEcho(bool echo);
    // Applied to the next answers, one fault per answer, in order.
    void Script(const Fault& fault);
    // The status of the next status-bearing answers, in order.
    void ScriptStatus(int16_t status);

    std::vector<Record> Records();
    // Waits until count messages were recorded; false when the time ran out.
    bool WaitForRecords(size_t count, int timeoutMs = 5000);
    // Connection ids (from 1, in order of acceptance) of the open connections.
    std::vector<uint32_t> OpenConnections();
    bool WaitForConnections(size_t count, int timeoutMs = 5000);
    // Connections that ended, in order.
    std::vector<uint32_t> ClosedConnections();
    bool WaitForClosed(size_t count, int timeoutMs = 5000);

    // The server's side of the peer login (set before Start): requests of
    // service 203 are answered by it, encrypted messages of a logged-in
    // connection are opened before they are recorded and handled, and plain
    // mini and small messages to it are sealed.
    void UsePeerLogin(std::unique_ptr<PeerLoginServer> login);
    PeerLoginServer* PeerLogin() { return mPeerLogin.get(); }

    // Sends on a connection from the test's thread (unscripted, framed as
    // the server frames); raw bytes go out as they are.
    void Push(uint32_t connection, QORMsg::BaseMessage& message);
    void PushRaw(uint32_t connection, const std::vector<uint8_t>& bytes);

protected:
    // On the server thread: a decoded message to answer.  The default echoes.
    virtual void Handle(uint32_t connection, const Record& record);
    // On the server thread: a connection ended (either side closed it).
    virtual void Closed(uint32_t connection);

    // Server-thread sends: Answer takes the next scripted fault, Send none.
    void Answer(uint32_t connection, QORMsg::BaseMessage& message);
    void Send(uint32_t connection, QORMsg::BaseMessage& message);
    void CloseConnection(uint32_t connection);
    // The next scripted status, or otherwise.
    int16_t NextStatus(int16_t otherwise = 0);

private:
    using Clock = std::chrono::steady_clock;
    struct Outgoing {
        Clock::time_point due;
        std::vector<uint8_t> bytes; // framed
        bool close = false;
    };
    struct Connection {
        QORMisc::SocketPipe* pipe = nullptr;
        std::deque<Outgoing> queue; // waits behind a delayed answer keep their order
    };

    // Waits under the lock until done() holds.
    template <typename F>
    bool WaitUntil(F done, int timeoutMs);
    void Run();
    void Accept();
    void ServiceConnection(uint32_t id, Connection& connection);
    void Receive(uint32_t id, const uint8_t* bytes, uint32_t length);
    void Queue(uint32_t id, Outgoing outgoing);
    // The encoded message as it goes out on the connection (sealed after a
    // peer login).
    std::vector<uint8_t> Outbound(uint32_t connection, QORMsg::BaseMessage& message);
    void Flush(Connection& connection);
    void TakePushes();

    std::string mName;
    Prefix mPrefix;
    uint16_t mPort = 0;
    std::unique_ptr<QORMisc::EasySocketEngine> mEngine;
    QORMisc::SocketPipe* mListener = nullptr;
    std::map<uint32_t, Connection> mConnections; // server thread only
    uint32_t mNextConnection = 1;
    std::thread mThread;

    std::mutex mLock; // guards everything below
    std::condition_variable mChanged;
    bool mStopping = false;
    bool mEcho;
    std::deque<Fault> mFaults;
    std::deque<int16_t> mStatuses;
    std::vector<Record> mRecords;
    std::vector<uint32_t> mOpen;
    std::vector<uint32_t> mClosed;
    std::vector<std::pair<uint32_t, Outgoing>> mPushes;
    std::unique_ptr<PeerLoginServer> mPeerLogin; // set before Start
};

} // namespace testsvc
