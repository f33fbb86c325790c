// Bounties: stand-in until the module is built; each call is only logged.
#pragma once

// Per-player fleet and bounty values.
void bountyFleetValues();
