// The hull ladder that most mission watches open step by step: owning
// Chassis1 opens MassDrive10Kt to research, owning MassDrive10Kt opens
// Chassis2, owning Chassis2 opens MediumGuns (once, kept by the mission's
// variable "SetMediumGuns").
#pragma once
#include <cstdint>

// Runs from the mission watch; the two steps that open once use the IF ONCE
// blocks of the numbers given.
void missionHullLadder(int32_t massDriveOnce, int32_t chassisOnce);
