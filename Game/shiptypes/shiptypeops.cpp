// The ship-type operation table.  Types whose behaviour module does not
// exist yet share a header without operations and without per-ship data.
#include "shiptypes/shiptypeops.h"

static const ShipTypeOps shipTypeOpsNone = {-1, 0};

const std::array<const ShipTypeOps*, SHIP_TYPE_OPS_COUNT> shipTypeOpsTable = [] {
    std::array<const ShipTypeOps*, SHIP_TYPE_OPS_COUNT> table{};
    table.fill(&shipTypeOpsNone);
    return table;
}();
