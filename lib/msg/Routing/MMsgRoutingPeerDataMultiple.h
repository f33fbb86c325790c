// Routing message 27: several peer data at once.
//
//   u8 entry count c (at most 255)
//   c entries, each: u16 sender client id; u16 data byte count d; d bytes
#pragma once
#include <string>
#include <vector>

#include "lib/msg/Routing/RoutingServerMessage.h"

namespace QORMsg {

class MMsgRoutingPeerDataMultiple : public RoutingServerMessage {
public:
    static constexpr uint8_t kMessageType = 27;

    struct PeerDataEntry {
        uint16_t sender = 0;
        std::string data;
    };

    MMsgRoutingPeerDataMultiple();
    explicit MMsgRoutingPeerDataMultiple(const MiniMessage& received);
    MMsgRoutingPeerDataMultiple(const MMsgRoutingPeerDataMultiple& other) = default;
    MMsgRoutingPeerDataMultiple& operator=(const MMsgRoutingPeerDataMultiple& other) = default;
    ~MMsgRoutingPeerDataMultiple() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    // The entries on one line, without line ends.
    void Dump(std::ostream& out) const override;
    bool DumpIsPrivate() const override { return true; }

    const std::vector<PeerDataEntry>& Entries() const { return mEntries; }
    void AddEntry(uint16_t sender, const std::string& data) { mEntries.push_back({sender, data}); }
    void ClearEntries() { mEntries.clear(); }

private:
    std::vector<PeerDataEntry> mEntries;
};

} // namespace QORMsg
