// Directory message 2/3 (small): entities that answer a get-entity query,
// one reply of a series.
//
//   s16 status (negative: failure)
//   u8  sequence: bits 0-6 the sequence number, bit 7 the last reply
//   u32 get-flags of the entities that follow (0x800 added on encoding
//       when the reply has requested types)
//   u16 entity count, then the entities packed by those get-flags
#pragma once
#include "lib/msg/Dir/SMsgDirG2EntityBase.h"

namespace QORMsg {

class SMsgDirG2MultiEntityReply : public SMsgDirG2EntityListBase {
public:
    static constexpr uint16_t kServiceType = 2;
    static constexpr uint16_t kMessageType = 3;

    SMsgDirG2MultiEntityReply();
    explicit SMsgDirG2MultiEntityReply(const SmallMessage& received);
    SMsgDirG2MultiEntityReply(const SMsgDirG2MultiEntityReply& other) = default;
    SMsgDirG2MultiEntityReply& operator=(const SMsgDirG2MultiEntityReply& other) = default;
    ~SMsgDirG2MultiEntityReply() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    uint32_t GetFlags() const override { return mGetFlags; }
    // The list's estimate and 8.
    uint32_t EstimatedSize() const override;

    void SetGetFlags(uint32_t flags) { mGetFlags = flags; }
    int32_t Status() const { return mStatus; }
    void SetStatus(int32_t status) { mStatus = status; }

private:
    int32_t mStatus = 0;
    uint32_t mGetFlags = 0;
};

} // namespace QORMsg
