// Directory messages 2/102 to 2/105 (small): ask for one directory or
// service.  Message type = 102 + 2 for a service key + 1 when extended.
//
//   u32 get-flags
//   u16 dirParam                        directory keys (102, 103)
//   wide path
//   wide name, u8 length a, a bytes     service keys (104, 105)
//   u16 count n, n x (u8 length, bytes) extended (103, 105): requested types
// The answer is one or more multi-entity replies (2/3).
#pragma once
#include "lib/msg/Dir/SMsgDirG2QueryBase.h"

namespace QORMsg {

class SMsgDirG2GetEntity : public SMsgDirG2QueryGetBase {
public:
    static constexpr uint16_t kServiceType = 2;
    static constexpr uint16_t kFirstMessageType = 102;
    static constexpr uint16_t kLastMessageType = 105;

    SMsgDirG2GetEntity(int32_t keyType, bool extended);
    explicit SMsgDirG2GetEntity(const SmallMessage& received);
    SMsgDirG2GetEntity(const SMsgDirG2GetEntity& other) = default;
    SMsgDirG2GetEntity& operator=(const SMsgDirG2GetEntity& other) = default;
    ~SMsgDirG2GetEntity() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;

    static uint16_t MessageTypeFor(bool serviceKey, bool extended);
};

} // namespace QORMsg
