/*
 * Implements a copy-on-write handle: copies point at one reference-counted body, and each setter
 * calls MakeUnique before it writes, so other handles keep the old values. Comparison looks at the
 * type and optionally the data, not at the two numbers.
 */
#include "lib/common/DataObject.h"

#include <cstring>

namespace QORCommon {

DataObject::DataObject() : mBody(std::make_shared<Body>()) {}

DataObject::DataObject(const std::string& type) : mBody(std::make_shared<Body>())
{
    mBody->type = type;
}

DataObject::DataObject(const std::string& type, const std::string& data) : mBody(std::make_shared<Body>())
{
    mBody->type = type;
    mBody->data = data;
}

static int compareBytes(const std::string& a, const std::string& b)
{
    size_t common = a.size() < b.size() ? a.size() : b.size();
    // memcmp orders bytes as unsigned; an empty string skips it. For "ab" and "abc" the two common
    // bytes tie, so the lengths decide and the result is -1.
    int order = common ? std::memcmp(a.data(), b.data(), common) : 0;
    if (order != 0) {
        return order < 0 ? -1 : 1;
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

int DataObject::Compare(const DataObject& other, bool withData) const
{
    int order = compareBytes(DataType(), other.DataType());
    if (order == 0 && withData) {
        order = compareBytes(Data(), other.Data());
    }
    return order;
}

void DataObject::MakeUnique()
{
    // A sole owner keeps its body and is spared the copy.
    if (mBody.use_count() > 1) {
        mBody = std::make_shared<Body>(*mBody);
    }
}

void DataObject::SetDataType(const std::string& type)
{
    MakeUnique();
    mBody->type = type;
}

void DataObject::SetData(const std::string& data)
{
    MakeUnique();
    mBody->data = data;
}

void DataObject::SetValue1(int32_t value)
{
    MakeUnique();
    mBody->value1 = value;
}

void DataObject::SetValue2(int32_t value)
{
    MakeUnique();
    mBody->value2 = value;
}

} // namespace QORCommon
