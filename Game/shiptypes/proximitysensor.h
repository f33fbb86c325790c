// Proximity sensors: stationary detectors that, every search frame, look for
// enemy ships of their blob within their search radius, mark each found ship
// as seen by their player (the mark by which a player sees cloaked ships)
// and ping their owner's sensors map.  The test of those marks is used
// throughout the game.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

struct Ping;
struct PlayerRecord;
struct SelectionList;
struct Ship;
struct ShipStatics;

struct ProximitySensorStatics {
    float SearchRadius; // detection radius
    float SearchRadiusSqr;
    int32_t SearchRate;
    int32_t SearchRateAfterFound;
    int32_t SensorCircleRadius; // the blink counter wraps to 0 here
    float SensorBlinkRate;      // blink counter increment per tick
    float TriggerSpeed;
    float TriggerSpeedSqr;
    uint32_t blipColor;
    int32_t blipThickness;
};

// Sensor states.
enum : int32_t { SENSOR_NEW, SENSOR_SEARCHING, SENSOR_CONTACT_FOUND, SENSOR_CONTACT_HELD };

struct ProximitySensorData {
    int32_t sensorState;
    int32_t spare; // stays 0
    float blinkTimer;
    int32_t sensorMarked; // set by the camera focus, cleared when a contact is found
};

void proximitySensorStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void proximitySensorCreate(Ship* sensor);
void proximitySensorFrameUpdate(Ship* sensor);
// Marks every proximity sensor of the list (the camera focus does).
void proximitySensorsMark(const SelectionList* list);
// Marks every enemy ship of the sensor's blob within its radius as seen by
// its player; true when it found any.
int32_t proximitySensorScan(Ship* sensor);
void proximityShipDetect(Ship* sensor, Ship* ship);
void proximityShipUndetect(Ship* sensor, Ship* ship);
// Nonzero when the player is given and has seen the ship in this search
// period (its seenByPlayers word has the bit of the player's index, modulo 32).
int32_t proximityShipSeenByPlayer(const PlayerRecord* player, const Ship* ship);
// 1 for the local player's sensor with a contact.
int32_t proximitySensorHasContact(const Ship* sensor);
int32_t proximitySensorBlinkGet(const Ship* sensor);
int32_t proximitySensorBlipThicknessGet(const Ship* sensor);
// The blip colour, also kept as the module's current colour for the drawing.
uint32_t proximitySensorBlipColorGet(const Ship* sensor);
// The sensor ping's evaluation (the ping module's convention: 0 keeps the
// ping, 1 ends it): while an object is removed the ping stays unless that
// object is its sensor; otherwise it stays while the sensor holds a contact.
int32_t proximitySensorPingKeep(Ping* ping, void* sensor, void* ignored, int32_t removing);
