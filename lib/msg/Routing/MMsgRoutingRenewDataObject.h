// Routing message 34: a client gives one of its data objects a new
// lifespan.  Answered by a status reply (40).
//
//   u16 link id; u8 data type byte count t, t bytes; u16 lifespan
#pragma once
#include "lib/msg/Routing/MMsgRoutingBaseDataObject.h"

namespace QORMsg {

class MMsgRoutingRenewDataObject : public MMsgRoutingBaseDataObject {
public:
    static constexpr uint8_t kMessageType = 34;

    MMsgRoutingRenewDataObject();
    explicit MMsgRoutingRenewDataObject(const MiniMessage& received);
    MMsgRoutingRenewDataObject(const MMsgRoutingRenewDataObject& other) = default;
    MMsgRoutingRenewDataObject& operator=(const MMsgRoutingRenewDataObject& other) = default;
    ~MMsgRoutingRenewDataObject() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    uint16_t Lifespan() const { return mLifespan; }
    void SetLifespan(uint16_t lifespan) { mLifespan = lifespan; }

private:
    uint16_t mLifespan = 0;
};

} // namespace QORMsg
