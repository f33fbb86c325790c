// Routing message 37: data for every other client of the server, delivered
// to them as peer data (26).
//
//   u8 flags: bit 0 send reply
//   then the data: every byte to the end of the message, no count
#pragma once
#include <string>

#include "lib/msg/Routing/RoutingServerMessage.h"

namespace QORMsg {

class MMsgRoutingSendDataBroadcast : public RoutingServerMessage {
public:
    static constexpr uint8_t kMessageType = 37;

    MMsgRoutingSendDataBroadcast();
    explicit MMsgRoutingSendDataBroadcast(const MiniMessage& received);
    MMsgRoutingSendDataBroadcast(const MMsgRoutingSendDataBroadcast& other) = default;
    MMsgRoutingSendDataBroadcast& operator=(const MMsgRoutingSendDataBroadcast& other) = default;
    ~MMsgRoutingSendDataBroadcast() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;
    bool DumpIsPrivate() const override { return true; }

    bool SendReply() const { return mSendReply; }
    void SetSendReply(bool flag) { mSendReply = flag; }
    const std::string& Data() const { return mData; }
    void SetData(const std::string& data) { mData = data; }
    void AppendData(const std::string& more) { mData += more; }

private:
    bool mSendReply = true;
    std::string mData;
};

} // namespace QORMsg
