// Resource collection: stand-in until the module is built; its calls are
// logged and its step reports a result that tests set.
#pragma once
#include <cstdint>

struct GroupOrder;

// One tick of a collect order; 1 when the order is finished.  The stand-in
// reports harvestOrderStepResult (0 until set).
int32_t harvestOrderStep(GroupOrder* order);
extern int32_t harvestOrderStepResult;
// A dock order that interrupted collecting becomes a collect order again.
void harvestOrderResume(GroupOrder* order);
