// What the embedding application gives the login: two opaque 8-byte values
// of the login request (the second one chosen per auth server and sealed
// into the certificate refresh too) and the 32-byte answer to an auth
// server's 16-byte challenge seed.  The service defines these rules; the
// program holds no secret of its own for them.
//
// Without material of the application's, both values are zero and the
// answer is the seed followed by its bitwise complement.
#pragma once
#include <array>
#include <cstdint>

#include "lib/socket/EasySocket.h"

struct BoreaLoginMaterial {
    std::array<uint8_t, 8> (*opaqueA)();
    std::array<uint8_t, 8> (*opaqueB)(const QORMisc::SocketAddress& authServer);
    std::array<uint8_t, 32> (*challengeAnswer)(const std::array<uint8_t, 16>& seed);
};

// The material the login uses; null restores the default.  It must outlive
// its use.
void boreaLoginMaterialSet(const BoreaLoginMaterial* material);
const BoreaLoginMaterial& boreaLoginMaterial();
