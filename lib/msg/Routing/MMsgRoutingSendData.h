// Routing message 36: data for chosen clients, which the server delivers
// to them as peer data (26).
//
//   u8  flags: bit 0 send reply (asks for a status reply), bit 1 include flag
//   u16 data byte count d, d bytes
//   then the addressee ids (u16 each) to the end of the message
#pragma once
#include <string>

#include "lib/msg/Routing/AddresseeList.h"
#include "lib/msg/Routing/RoutingServerMessage.h"

namespace QORMsg {

class MMsgRoutingSendData : public RoutingServerMessage, public AddresseeList {
public:
    static constexpr uint8_t kMessageType = 36;

    MMsgRoutingSendData();
    explicit MMsgRoutingSendData(const MiniMessage& received);
    MMsgRoutingSendData(const MMsgRoutingSendData& other) = default;
    MMsgRoutingSendData& operator=(const MMsgRoutingSendData& other) = default;
    ~MMsgRoutingSendData() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    // No header lines: the addressees, the reply flag and the data.
    void Dump(std::ostream& out) const override;
    bool DumpIsPrivate() const override { return true; }

    bool SendReply() const { return mSendReply; }
    void SetSendReply(bool flag) { mSendReply = flag; }
    const std::string& Data() const { return mData; }
    void SetData(const std::string& data) { mData = data; }
    void AppendData(const std::string& more) { mData += more; }

protected:
    explicit MMsgRoutingSendData(uint8_t messageType);
    // decode false: the derived class decodes once with its own Decode.
    MMsgRoutingSendData(const MiniMessage& received, bool decode);
    uint8_t FlagsByte() const;
    void ReadFlagsByte();
    // The data with its u16 count.
    void WriteDataField();
    void ReadDataField();

private:
    bool mSendReply = true;
    std::string mData;
};

} // namespace QORMsg
