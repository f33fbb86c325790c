// The test routing server (2-byte prefixes, mini messages of service 2).
//
// Behaviour, for any number of clients:
//   register 31           -> reply 32: a new client id (from 1), the room's
//                            host name and comment; -2008 for a wrong room
//                            password, -2020 when the room is full, -2000
//                            for a name already registered; then a group
//                            change (51, or 52 when extended) to the others
//   reconnect 30          -> status 40 (0, or -1 for an id another live
//                            connection holds); the connection takes the id
//   disconnect 13         -> the server closes; the others get a group
//                            change with reason 0 (1 when a connection just
//                            drops)
//   get client list 15    -> reply 16 of every registered client, with the
//                            address block (127.0.0.1) and, when asked, the
//                            auth block (user id = client id, community 1)
//   get client info 14    -> reply 16 with that one client (-1 when unknown)
//   create 9              -> status 40 (-2013 for a taken type and link id),
//                            then 9 to the subscribers
//   replace 35, delete 11 -> status 40 (-1 for an unknown object), then the
//                            notice to the subscribers; renew 34 -> status 40
//   subscribe 41          -> reply 29 with the objects it covers
//   send data 36          -> peer data 26 to the addressees, status 40 when
//                            asked; broadcast 37 -> 26 to every other client
//   chat 53               -> peer chat 54 to the addressees
//   register request 1/1 or 1/2 -> status 1/15; ping 1/5 -> reply 1/6
// Scripted statuses take the place of the statuses of 32, 40, 16, 29, 1/15.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/service/service_server.h"

namespace testsvc {

class RoutingServer : public ServiceServer {
public:
    static constexpr int16_t kStatusUserExists = -2000;
    static constexpr int16_t kStatusBadPassword = -2008;
    static constexpr int16_t kStatusGameExists = -2013;
    static constexpr int16_t kStatusRoomFull = -2020;

    RoutingServer();
    ~RoutingServer() override;

    // Set before Start.
    void SetRoom(const std::string& hostName, const std::u16string& hostComment, const std::u16string& password);
    void SetMaxClients(size_t count) { mMaxClients = count; }
    // The group whose changes the clients hear, and whether as 52 (with name
    // and address) instead of 51.
    void SetGroupChanges(uint16_t group, bool extended);

    // The client id a connection registered or reconnected under (0: none).
    uint16_t ClientIdOf(uint32_t connection);

protected:
    void Handle(uint32_t connection, const Record& record) override;
    void Closed(uint32_t connection) override;

private:
    struct Subscription {
        std::string type;
        bool exact;
    };
    struct Client {
        uint16_t id = 0;
        std::string name;
        bool leaving = false;
        std::vector<Subscription> subscriptions;
    };
    struct Object {
        uint16_t owner = 0;
        std::string data;
        uint16_t lifespan = 0;
    };
    using ObjectKey = std::pair<std::string, uint16_t>; // data type, link id

    bool HandleRoutingMessage(uint32_t connection, const Record& record);
    bool HandleDataObject(uint32_t connection, const Record& record);
    bool HandleDelivery(uint32_t connection, const Record& record);
    void Register(uint32_t connection, const Record& record);
    void Reconnect(uint32_t connection, const Record& record);
    void AnswerStatus(uint32_t connection, int16_t status);
    void AnswerClientList(uint32_t connection, const Record& record);
    void TellGroup(uint32_t about, uint8_t reason);
    // Sends notice to every registered client but except whose subscriptions cover type.
    void TellSubscribers(uint32_t except, const std::string& type, QORMsg::BaseMessage& notice);
    std::vector<uint32_t> Addressees(uint32_t sender, bool include, const std::vector<uint16_t>& ids);

    std::string mHostName;
    std::u16string mHostComment;
    std::u16string mPassword;
    size_t mMaxClients = 64;
    uint16_t mGroup = 4;
    bool mExtendedGroupChanges = false;
    uint16_t mNextClientId = 1;

    std::mutex mClientsLock; // guards mClients (read by the test's thread)
    std::map<uint32_t, Client> mClients; // registered connections
    std::map<ObjectKey, Object> mObjects;
};

} // namespace testsvc
