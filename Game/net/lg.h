// LAN lobby: stand-in until the module is built; each call is only logged.
#pragma once
#include <atomic>
#include <cstdint>

// Launches the LAN lobby task (every 0.25 s), paused.
void lgStartup();
void lgShutdown();
// A LAN advertisement datagram arrived (service thread); the stand-in only counts it.
void lgAdvertisementReceived(const uint8_t* datagram, int32_t size);
// Datagrams taken by lgAdvertisementReceived.
extern std::atomic<int32_t> lgAdvertisementsReceived;

// Back to the LAN lobby.
void lgEnterScreens(int32_t returning);
