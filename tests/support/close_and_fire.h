// A plain attack for scenarios about the order layer: within half the range
// the attacker holds and fires every gun that bears, farther away it flies at
// the target.  While a CloseAndFireInterceptors lives, both races' light
// interceptors attack so instead of with the fighter's passes.
#pragma once

struct Ship;
struct UnivObject;

void closeAndFire(Ship* ship, UnivObject* target, float maxRange);

struct CloseAndFireInterceptors {
    CloseAndFireInterceptors();
    ~CloseAndFireInterceptors();
    CloseAndFireInterceptors(const CloseAndFireInterceptors&) = delete;
    CloseAndFireInterceptors& operator=(const CloseAndFireInterceptors&) = delete;
};
