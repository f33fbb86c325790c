// Main-menu screens: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Loads the main screen files, their font and callback tables.
void mainScreensLoad();
void mainScreensUnload();

// Input-demo hooks. Recording stores the block of demo settings that
// mainDemoSettingsBuild returns (a heap block, or size 0); playback applies
// a demo's block at its beginning and restores the settings at its end.
void mainDemoSettingsBuild(uint8_t** block, int32_t* size);
void mainDemoReplayBegin(const uint8_t* block, int32_t size);
void mainDemoReplayEnd();
