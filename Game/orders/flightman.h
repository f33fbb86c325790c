// Flight manoeuvres: the aerobatics strike craft fly when they break off,
// turn round for another pass, evade a threat or close in on a target from
// two sides.
#pragma once
#include <cstdint>

// Manoeuvre numbers (Ship::flightmanNumber); 0 is none.
enum : int32_t {
    FLIGHTMAN_NOTHING = 1,
    FLIGHTMAN_FLIPTURN = 2,
    FLIGHTMAN_HARDBANK = 3,
    FLIGHTMAN_IMMELMAN = 4,
    FLIGHTMAN_SPLITS = 5,
    FLIGHTMAN_SPINROLL = 6,
    FLIGHTMAN_FLATSPIN = 7,
    FLIGHTMAN_BARRELROLL = 9,
    FLIGHTMAN_WHIPSTRAFE = 10,
    FLIGHTMAN_LOOP = 11,
    FLIGHTMAN_HALFROLLUP = 12,
    FLIGHTMAN_DOUBLEROLL = 13,
    FLIGHTMAN_HALFROLL = 14,
    FLIGHTMAN_ROLLAWAY = 15,
    FLIGHTMAN_SOFTBANK = 16,
    FLIGHTMAN_SPLITSEVASIVE = 17,
    FLIGHTMAN_SLALOM = 18,
    FLIGHTMAN_SIDESTEP = 19,
    FLIGHTMAN_LOYOYO = 20,
    FLIGHTMAN_HIYOYO = 21,
    FLIGHTMAN_SANDWICH = 23,
};
