// Routing message 41: a client asks for the data objects of a type, now
// (read data object reply, 29) and as they change (notices 9, 11, 35).
// Exact: the objects whose type equals the given one; recursive (exact
// false): also every object whose type begins with it.
//
//   u16 link id; u8 data type byte count t, t bytes
//   u8 flags: bit 0 exact, bit 1 group
#pragma once
#include "lib/msg/Routing/MMsgRoutingBaseDataObject.h"

namespace QORMsg {

class MMsgRoutingSubscribeDataObject : public MMsgRoutingBaseDataObject {
public:
    static constexpr uint8_t kMessageType = 41;

    MMsgRoutingSubscribeDataObject();
    explicit MMsgRoutingSubscribeDataObject(const MiniMessage& received);
    MMsgRoutingSubscribeDataObject(const MMsgRoutingSubscribeDataObject& other) = default;
    MMsgRoutingSubscribeDataObject& operator=(const MMsgRoutingSubscribeDataObject& other) = default;
    ~MMsgRoutingSubscribeDataObject() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    bool Exact() const { return mExact; }
    void SetExact(bool flag) { mExact = flag; }
    bool Group() const { return mGroup; }
    void SetGroup(bool flag) { mGroup = flag; }

private:
    bool mExact = true;
    bool mGroup = true;
};

} // namespace QORMsg
