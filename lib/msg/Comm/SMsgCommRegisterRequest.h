// Common message 1/1, or 1/2 in the extended form (small): a server lists
// itself (a chat room, for instance) in the directory.
//
//   u8  unique flag (bool)
//   u8  path count p, then p narrow strings (u16 byte count, bytes)
//   wide string display name (u16 unit count, UTF-16 units)
//   wide string second name
//   extended form only: u16 data object count, then per object u8 type
//   length, the type bytes, u16 data length, the data bytes
// The data objects form a set ordered by type alone: of two with one type
// the first stays.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "lib/common/DataObject.h"
#include "lib/msg/tmessage.h"

namespace QORMsg {

class SMsgCommRegisterRequest : public SmallMessage {
public:
    static constexpr uint16_t kServiceType = 1;
    static constexpr uint16_t kMessageType = 1;
    static constexpr uint16_t kExtendedMessageType = 2;

    using DataObjectSet = std::set<QORCommon::DataObject, QORCommon::DataObjectTypeLess>;

    explicit SMsgCommRegisterRequest(bool extended = false);
    explicit SMsgCommRegisterRequest(const SmallMessage& received);
    SMsgCommRegisterRequest(const SMsgCommRegisterRequest& other) = default;
    SMsgCommRegisterRequest& operator=(const SMsgCommRegisterRequest& other) = default;
    ~SMsgCommRegisterRequest() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    // Takes message type 1 or 2 (which sets the extended form).
    void Decode() override;
    const uint8_t* Encode() override;

    // Appends a path; returns the new count.
    virtual size_t AddPath(const std::string& path);
    virtual void SetDisplayName(const std::u16string& name);
    virtual void SetRequireUnique(bool flag);
    virtual void SetSecondName(const std::u16string& name);
    // The data objects, in the extended form only.
    virtual void EncodeExtended();
    virtual void DecodeExtended();

    bool Extended() const { return mExtended; }
    const std::vector<std::string>& Paths() const { return mPaths; }
    const std::u16string& DisplayName() const { return mDisplayName; }
    const std::u16string& SecondName() const { return mSecondName; }
    bool RequireUnique() const { return mUnique; }
    const DataObjectSet& DataObjects() const { return mDataObjects; }
    void SetDataObjects(const DataObjectSet& objects) { mDataObjects = objects; }

private:
    bool mExtended;
    std::vector<std::string> mPaths;
    std::u16string mSecondName;
    std::u16string mDisplayName;
    bool mUnique = false;
    DataObjectSet mDataObjects;
};

} // namespace QORMsg
