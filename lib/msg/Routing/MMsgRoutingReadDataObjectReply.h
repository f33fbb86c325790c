// Routing message 29: the data objects that a subscription covers.
//
//   s16 status
//   u16 object count c
//   c objects, each: u16 link id; u16 owner id; u8 data type byte count t;
//   t bytes; u16 data byte count d; d bytes
// The count and the objects travel whatever the status.  The objects form a
// set ordered by data type (unsigned bytes, a prefix first), then link id;
// of two with the same type and link id the first one read stays.
#pragma once
#include <set>

#include "lib/common/DataObject.h"
#include "lib/msg/Routing/MMsgRoutingStatusReply.h"

namespace QORMsg {

class MMsgRoutingReadDataObjectReply : public MMsgRoutingStatusReply {
public:
    static constexpr uint8_t kMessageType = 29;

    // A data object with the ids of its link and owner.  Copies share the
    // type and data (DataObject) and copy the ids.
    class DataObjectWithIds : public QORCommon::DataObject {
    public:
        DataObjectWithIds() = default;
        DataObjectWithIds(const DataObjectWithIds& other) = default;
        DataObjectWithIds& operator=(const DataObjectWithIds& other) = default;
        ~DataObjectWithIds() override;

        uint16_t LinkId() const { return mLinkId; }
        void SetLinkId(uint16_t id) { mLinkId = id; }
        uint16_t OwnerId() const { return mOwnerId; }
        void SetOwnerId(uint16_t id) { mOwnerId = id; }

    private:
        uint16_t mLinkId = 0;
        uint16_t mOwnerId = 0;
    };

    struct DataObjectLess {
        bool operator()(const DataObjectWithIds& a, const DataObjectWithIds& b) const;
    };
    using DataObjectSet = std::set<DataObjectWithIds, DataObjectLess>;

    MMsgRoutingReadDataObjectReply();
    explicit MMsgRoutingReadDataObjectReply(const MiniMessage& received);
    MMsgRoutingReadDataObjectReply(const MMsgRoutingReadDataObjectReply& other) = default;
    MMsgRoutingReadDataObjectReply& operator=(const MMsgRoutingReadDataObjectReply& other) = default;
    ~MMsgRoutingReadDataObjectReply() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    // The objects on one line, without line ends.
    void Dump(std::ostream& out) const override;
    bool DumpIsPrivate() const override { return true; }

    const DataObjectSet& DataObjects() const { return mObjects; }
    // False when an object of the same type and link id is there already.
    bool AddDataObject(const DataObjectWithIds& object) { return mObjects.insert(object).second; }
    void ClearDataObjects() { mObjects.clear(); }

private:
    DataObjectSet mObjects;
};

} // namespace QORMsg
