// Resource collectors and controllers as servicing ships: their special order
// with targets runs the shared repair step; the collector's attack breaks
// resources with its harvest beam.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct ShipStatics;
struct SelectionList;
struct UnivObject;

// The tunables of both types.
struct SupportStatics {
    float repairApproachDistance;
};

// The collector's per-ship record.
struct ResourceCollectorData {
    int32_t reserved;
};

void resourceCollectorStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void resourceControllerStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void resourceCollectorCreate(Ship* ship);
// Breaks a resource target with the harvest beam; other targets are left alone.
void resourceCollectorAttack(Ship* ship, UnivObject* target, float maxDist);
int32_t resourceCollectorSpecialTargets(Ship* ship, SelectionList* targets);
// As the collector's, but done at once for an empty list.
int32_t resourceControllerSpecialTargets(Ship* ship, SelectionList* targets);
