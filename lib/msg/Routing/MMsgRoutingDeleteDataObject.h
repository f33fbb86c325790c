// Routing message 11: a client deletes a data object; also the server's
// notice that another client deleted one.  Answered by a status reply (40).
//
//   u16 link id; u8 data type byte count t, t bytes
#pragma once
#include "lib/msg/Routing/MMsgRoutingBaseDataObject.h"

namespace QORMsg {

class MMsgRoutingDeleteDataObject : public MMsgRoutingBaseDataObject {
public:
    static constexpr uint8_t kMessageType = 11;

    MMsgRoutingDeleteDataObject();
    explicit MMsgRoutingDeleteDataObject(const MiniMessage& received);
    MMsgRoutingDeleteDataObject(const MMsgRoutingDeleteDataObject& other) = default;
    MMsgRoutingDeleteDataObject& operator=(const MMsgRoutingDeleteDataObject& other) = default;
    ~MMsgRoutingDeleteDataObject() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
};

} // namespace QORMsg
