// The test service's key material, made at build time by tools/svckeys
// (512-bit moduli, 160-bit subgroups): verifier.key, auth1.key, auth2.key,
// authblock.rec (signed by the verifier), directory/factory/routing .key and
// .cert (signed by auth1), account1.key .. account3.key, and the game's
// "kver.kp" in the data folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lib/auth/Auth1PublicKeyBlock.h"
#include "lib/crypt/EGPrivateKey.h"

namespace testsvc {

// The bytes of a file of the test key folder; the test fails when it is missing.
std::vector<uint8_t> KeyFileBytes(const std::string& name);
// A private key of the folder ("auth1" for auth1.key).
QORCrypt::EGPrivateKey PrivateKeyFile(const std::string& name);
// The game's verifier key, "kver.kp" of the built data folder.
QORCrypt::EGPublicKey VerifierKey();
// The authentication servers' key block, authblock.rec.
QORAuth::Auth1PublicKeyBlock AuthKeyBlock();

} // namespace testsvc
