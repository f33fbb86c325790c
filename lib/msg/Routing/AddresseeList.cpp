#include "lib/msg/Routing/AddresseeList.h"

namespace QORMsg {

AddresseeList::~AddresseeList() = default;

void AddresseeList::WriteAddressees(BaseMessage& message) const
{
    for (uint16_t id : mAddressees) {
        message.WriteU16(id);
    }
}

void AddresseeList::ReadAddressees(BaseMessage& message)
{
    for (uint32_t left = message.RemainingBytes(); left > 0; left -= 2) {
        if (left == 1) {
            throw BadMsgException(message, 55, "lib\\msg\\Routing\\AddresseeList",
                                  "Odd number of bytes passed as Addressee List!");
        }
        mAddressees.push_back(message.ReadU16());
    }
}

void AddresseeList::DumpAddressees(std::ostream& out) const
{
    out << "  Include/Exclude: " << (mInclude ? "include" : "exclude") << "[";
    for (size_t i = 0; i < mAddressees.size(); ++i) {
        out << (i ? "," : "") << mAddressees[i];
    }
    out << "]" << std::endl;
}

} // namespace QORMsg
