// Captaincy: stand-in until the module is built; each call is only logged.
#pragma once

// Starts the captaincy protocol.
void captainGameStart();
// Drains and handles the captaincy packets.
void captainPacketsProcess();
// The per-packet notice.
void captainNetworkTrouble();
