// The clients a data or chat message is meant for.  Include (the default):
// the listed clients; exclude: every client but the listed ones (a chat to
// the whole room is exclude with an empty list).
//
// On the wire the owning message carries the include flag in bit 1 of its
// flags byte and the ids as the last item of its body: each a u16, no count,
// as many as the remaining bytes hold.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include "lib/msg/tmessage.h"

namespace QORMsg {

class AddresseeList {
public:
    AddresseeList() = default;
    AddresseeList(const AddresseeList& other) = default;
    AddresseeList& operator=(const AddresseeList& other) = default;
    virtual ~AddresseeList();

    bool IncludeFlag() const { return mInclude; }
    void SetIncludeFlag(bool include) { mInclude = include; }
    // Appended at the end; duplicates stay.
    void AddAddressee(uint16_t clientId) { mAddressees.push_back(clientId); }
    const std::vector<uint16_t>& Addressees() const { return mAddressees; }
    void ClearAddressees() { mAddressees.clear(); }

protected:
    // Appends every id as a u16, in list order.
    void WriteAddressees(BaseMessage& message) const;
    // Appends ids from every remaining byte of message; an odd byte at the
    // end throws BadMsgException ("Odd number of bytes passed as Addressee
    // List!") after the ids before it were appended.
    void ReadAddressees(BaseMessage& message);
    // "  Include/Exclude: include[3,17]" and a line end.
    void DumpAddressees(std::ostream& out) const;

private:
    bool mInclude = true;
    std::vector<uint16_t> mAddressees;
};

} // namespace QORMsg
