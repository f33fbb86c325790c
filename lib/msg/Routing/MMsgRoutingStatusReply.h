// Routing message 40: the status that answers a request without a reply of
// its own (create, delete, renew, replace, reconnect, a send that asked for
// a reply).  Also the base of the replies 16, 29 and 32, whose bodies begin
// with the same status.
//
//   offset 0  s16 status (0 success)
#pragma once
#include "lib/msg/Routing/RoutingServerMessage.h"

namespace QORMsg {

class MMsgRoutingStatusReply : public RoutingServerMessage {
public:
    static constexpr uint8_t kMessageType = 40;

    MMsgRoutingStatusReply();
    // decode false: a derived class decodes once with its own Decode.
    explicit MMsgRoutingStatusReply(const MiniMessage& received, bool decode = true);
    MMsgRoutingStatusReply(const MMsgRoutingStatusReply& other) = default;
    MMsgRoutingStatusReply& operator=(const MMsgRoutingStatusReply& other) = default;
    ~MMsgRoutingStatusReply() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    int16_t Status() const { return mStatus; }
    void SetStatus(int16_t status) { mStatus = status; }

protected:
    explicit MMsgRoutingStatusReply(uint8_t messageType);
    // Header lines and "  Status: ".
    void DumpStatus(std::ostream& out) const;

private:
    int16_t mStatus = 0;
};

} // namespace QORMsg
