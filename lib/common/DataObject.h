// A named piece of server-side data: a type string and a data string with
// two numbers beside them.  Copies share one body; a change first gives the
// changing handle a body of its own.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace QORCommon {

class DataObject {
public:
    DataObject();
    explicit DataObject(const std::string& type);
    DataObject(const std::string& type, const std::string& data);
    DataObject(const DataObject&) = default;
    DataObject& operator=(const DataObject&) = default;
    virtual ~DataObject() = default;

    // Compares the types as unsigned bytes (a proper prefix is smaller),
    // then, when they are equal and withData is set, the data the same way.
    // -1, 0 or 1.
    virtual int Compare(const DataObject& other, bool withData) const;
    // Gives this handle a private copy of a shared body.
    virtual void MakeUnique();

    const std::string& DataType() const { return mBody->type; }
    const std::string& Data() const { return mBody->data; }
    int32_t Value1() const { return mBody->value1; }
    int32_t Value2() const { return mBody->value2; }
    void SetDataType(const std::string& type);
    void SetData(const std::string& data);
    void SetValue1(int32_t value);
    void SetValue2(int32_t value);

    // Handles that share the body, this one included.
    long ShareCount() const { return mBody.use_count(); }

private:
    struct Body {
        std::string type;
        std::string data;
        int32_t value1 = 0;
        int32_t value2 = 0;
    };
    std::shared_ptr<Body> mBody;
};

// Orders data objects by type alone, as the sets of the service keep them.
struct DataObjectTypeLess {
    bool operator()(const DataObject& a, const DataObject& b) const { return a.Compare(b, false) < 0; }
};

// Orders data objects by type, then data.
struct DataObjectLess {
    bool operator()(const DataObject& a, const DataObject& b) const { return a.Compare(b, true) < 0; }
};

} // namespace QORCommon
