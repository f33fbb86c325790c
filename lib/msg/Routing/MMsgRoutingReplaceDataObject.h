// Routing message 35: a client replaces the data of a data object; also the
// server's notice that another client replaced one.  Answered by a status
// reply (40).
//
//   u16 link id; u8 data type byte count t, t bytes
//   u16 new data byte count d, d bytes
#pragma once
#include "lib/msg/Routing/MMsgRoutingBaseDataObject.h"

namespace QORMsg {

class MMsgRoutingReplaceDataObject : public MMsgRoutingBaseDataObject {
public:
    static constexpr uint8_t kMessageType = 35;

    MMsgRoutingReplaceDataObject();
    explicit MMsgRoutingReplaceDataObject(const MiniMessage& received);
    MMsgRoutingReplaceDataObject(const MMsgRoutingReplaceDataObject& other) = default;
    MMsgRoutingReplaceDataObject& operator=(const MMsgRoutingReplaceDataObject& other) = default;
    ~MMsgRoutingReplaceDataObject() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;
    bool DumpIsPrivate() const override { return true; }

    const std::string& NewData() const { return mNewData; }
    void SetNewData(const std::string& data) { mNewData = data; }

private:
    std::string mNewData;
};

} // namespace QORMsg
