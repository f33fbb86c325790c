// Routing message 54: chat that another client sent, with the addressees it
// named.
//
//   u16 sender client id
//   u8  flags: bit 1 include flag (bit 0 written 0, ignored)
//   u8  chat type
//   u16 text byte count d, d bytes
//   then the addressee ids (u16 each) to the end of the message
#pragma once
#include "lib/msg/Routing/AddresseeList.h"
#include "lib/msg/Routing/MMsgRoutingPeerData.h"

namespace QORMsg {

class MMsgRoutingPeerChat : public MMsgRoutingPeerData, public AddresseeList {
public:
    static constexpr uint8_t kMessageType = 54;

    MMsgRoutingPeerChat();
    explicit MMsgRoutingPeerChat(const MiniMessage& received);
    MMsgRoutingPeerChat(const MMsgRoutingPeerChat& other) = default;
    MMsgRoutingPeerChat& operator=(const MMsgRoutingPeerChat& other) = default;
    ~MMsgRoutingPeerChat() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    int32_t ChatType() const { return mChatType; }
    void SetChatType(int32_t type) { mChatType = type; }

private:
    int32_t mChatType = 0;
};

} // namespace QORMsg
