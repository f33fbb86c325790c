// Crates: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// Reads "Crates.script".
void cratesStartup();
struct Derelict;
// Counts a new crate.
void cratesRegister(Derelict* crate);
// Per-tick crate placement and expiry.
void cratesUpdate();
