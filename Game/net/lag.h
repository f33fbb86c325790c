// Lag indicators: stand-in until the module is built; each call is only logged.
#pragma once

// Sends a lag probe to the captain.
void lagProbeSend();
