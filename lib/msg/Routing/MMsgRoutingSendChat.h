// Routing message 53: chat for chosen clients (or, with an exclude list, the
// whole room), delivered to them as peer chat (54).
//
//   u8  flags: bit 0 send reply, bit 1 include flag
//   u8  chat type (the low 8 bits of the field)
//   u16 text byte count d, d bytes
//   then the addressee ids (u16 each) to the end of the message
#pragma once
#include "lib/msg/Routing/MMsgRoutingSendData.h"

namespace QORMsg {

class MMsgRoutingSendChat : public MMsgRoutingSendData {
public:
    static constexpr uint8_t kMessageType = 53;

    MMsgRoutingSendChat();
    explicit MMsgRoutingSendChat(const MiniMessage& received);
    MMsgRoutingSendChat(const MMsgRoutingSendChat& other) = default;
    MMsgRoutingSendChat& operator=(const MMsgRoutingSendChat& other) = default;
    ~MMsgRoutingSendChat() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    void Dump(std::ostream& out) const override;

    int32_t ChatType() const { return mChatType; }
    void SetChatType(int32_t type) { mChatType = type; }

private:
    int32_t mChatType = 0;
};

} // namespace QORMsg
