// Routing message 9: a client creates a data object; also the server's
// notice that another client created one.  Answered by a status reply (40).
//
//   u16 link id; u16 owner id; u16 lifespan (the server's unit)
//   u8 data type byte count t, t bytes
//   u16 data byte count d, d bytes
#pragma once
#include "lib/msg/Routing/MMsgRoutingBaseDataObject.h"

namespace QORMsg {

class MMsgRoutingCreateDataObject : public MMsgRoutingBaseDataObject {
public:
    static constexpr uint8_t kMessageType = 9;

    MMsgRoutingCreateDataObject();
    explicit MMsgRoutingCreateDataObject(const MiniMessage& received);
    MMsgRoutingCreateDataObject(const MMsgRoutingCreateDataObject& other) = default;
    MMsgRoutingCreateDataObject& operator=(const MMsgRoutingCreateDataObject& other) = default;
    ~MMsgRoutingCreateDataObject() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;
    bool DumpIsPrivate() const override { return true; }

    uint16_t OwnerId() const { return mOwnerId; }
    void SetOwnerId(uint16_t id) { mOwnerId = id; }
    uint16_t Lifespan() const { return mLifespan; }
    void SetLifespan(uint16_t lifespan) { mLifespan = lifespan; }
    const std::string& Data() const { return mData; }
    void SetData(const std::string& data) { mData = data; }

private:
    uint16_t mOwnerId = 0;
    uint16_t mLifespan = 0;
    std::string mData;
};

} // namespace QORMsg
