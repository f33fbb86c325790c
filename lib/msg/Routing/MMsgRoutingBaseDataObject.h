// The base of the routing data-object messages.  A routing server keeps
// named data objects: a data type (a byte string of at most 255 bytes that
// names the object; objects are grouped by type prefix), a data block, the
// owner's client id, a link id and a lifespan.
//
// Bodies of delete (11), renew (34), replace (35) and subscribe (41) begin
//   u16 link id; u8 data type byte count t; t bytes
// (create, 9, puts its owner id and lifespan between the two).
#pragma once
#include <string>

#include "lib/msg/Routing/RoutingServerMessage.h"

namespace QORMsg {

class MMsgRoutingBaseDataObject : public RoutingServerMessage {
public:
    ~MMsgRoutingBaseDataObject() override;
    // Header lines, "  Link Id: " and "  Data Type: ".
    void Dump(std::ostream& out) const override;

    uint16_t LinkId() const { return mLinkId; }
    void SetLinkId(uint16_t id) { mLinkId = id; }
    const std::string& DataType() const { return mDataType; }
    void SetDataType(const std::string& type) { mDataType = type; }

protected:
    explicit MMsgRoutingBaseDataObject(uint8_t messageType);
    explicit MMsgRoutingBaseDataObject(const MiniMessage& received);
    MMsgRoutingBaseDataObject(const MMsgRoutingBaseDataObject& other) = default;
    MMsgRoutingBaseDataObject& operator=(const MMsgRoutingBaseDataObject& other) = default;

    // The data type with its u8 count; longer than 255 bytes throws.
    void WriteDataType(const char* file);
    void ReadDataType();
    // The link id, then the data type.
    void WriteKey(const char* file);
    void ReadKey();

private:
    uint16_t mLinkId = 0;
    std::string mDataType;
};

} // namespace QORMsg
