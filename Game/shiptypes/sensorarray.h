// Sensor arrays: while a player owns one, its sensors map shows every blob
// that holds an enemy ship.  The player's sensor level (PlayerRecord::outMark,
// which elimination sets to 2 as well) is 2 from the creation of a sensor
// array until the last one of that player dies.  Main thread only, inside
// universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct ShipStatics;

// The type keeps no tunables of its own: an empty record per race group.
struct SensorArrayStatics {
    int32_t spare;
};

// The sensor level of a player who owns a sensor array (or is out of the game).
constexpr uint8_t SENSOR_LEVEL_FULL = 2;

void sensorArrayStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// The owner's sensor level becomes full.
void sensorArrayCreate(Ship* ship);
// The owner's sensor level drops to 0 unless another sensor array of the
// owner is still in the universe's ship list.
void sensorArrayDied(Ship* ship);
