// Routing messages 51 and 52: a client joined or left a group of the routing
// server (the chat room's members are group 4).
//
// 51 group change:     u16 group id, then the body of client change 7
// 52 group change ex:  u16 group id, then the body of client change ex 23
#pragma once
#include "lib/msg/Routing/MMsgRoutingClientChange.h"

namespace QORMsg {

class MMsgRoutingGroupChange : public MMsgRoutingClientChange {
public:
    static constexpr uint8_t kMessageType = 51;

    MMsgRoutingGroupChange();
    explicit MMsgRoutingGroupChange(const MiniMessage& received);
    MMsgRoutingGroupChange(const MMsgRoutingGroupChange& other) = default;
    MMsgRoutingGroupChange& operator=(const MMsgRoutingGroupChange& other) = default;
    ~MMsgRoutingGroupChange() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    uint16_t GroupId() const { return mGroupId; }
    void SetGroupId(uint16_t id) { mGroupId = id; }

private:
    uint16_t mGroupId = 0;
};

class MMsgRoutingGroupChangeEx : public MMsgRoutingClientChangeEx {
public:
    static constexpr uint8_t kMessageType = 52;

    MMsgRoutingGroupChangeEx();
    explicit MMsgRoutingGroupChangeEx(const MiniMessage& received);
    MMsgRoutingGroupChangeEx(const MMsgRoutingGroupChangeEx& other) = default;
    MMsgRoutingGroupChangeEx& operator=(const MMsgRoutingGroupChangeEx& other) = default;
    ~MMsgRoutingGroupChangeEx() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    uint16_t GroupId() const { return mGroupId; }
    void SetGroupId(uint16_t id) { mGroupId = id; }

private:
    uint16_t mGroupId = 0;
};

} // namespace QORMsg
