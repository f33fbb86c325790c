// Every test program runs with a private runtime folder ($XDG_RUNTIME_DIR)
// for its whole run: the platform layer finds its runtime folder once per
// process, and no test reaches the user's own.
#pragma once
#include <string>

// The private runtime folder of this test program.
const std::string& testRuntimeFolder();
