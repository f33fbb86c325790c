// Routing message 26: data that another client sent, stamped with its id.
//
//   u16 sender client id
//   then the data: every byte to the end of the message, no count
#pragma once
#include <string>

#include "lib/msg/Routing/RoutingServerMessage.h"

namespace QORMsg {

class MMsgRoutingPeerData : public RoutingServerMessage {
public:
    static constexpr uint8_t kMessageType = 26;

    MMsgRoutingPeerData();
    // decode false: a derived class decodes once with its own Decode.
    explicit MMsgRoutingPeerData(const MiniMessage& received, bool decode = true);
    MMsgRoutingPeerData(const MMsgRoutingPeerData& other) = default;
    MMsgRoutingPeerData& operator=(const MMsgRoutingPeerData& other) = default;
    ~MMsgRoutingPeerData() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;
    bool DumpIsPrivate() const override { return true; }

    uint16_t Sender() const { return mSender; }
    void SetSender(uint16_t id) { mSender = id; }
    const std::string& Data() const { return mData; }
    void SetData(const std::string& data) { mData = data; }

protected:
    explicit MMsgRoutingPeerData(uint8_t messageType);
    // Header lines, "  Sender: " and "  Data: ".
    void DumpSenderAndData(std::ostream& out) const;
    std::string& MutableData() { return mData; }

private:
    uint16_t mSender = 0;
    std::string mData;
};

} // namespace QORMsg
