// The library's ElGamal and Nyberg-Rueppel classes that the keys cache.
#pragma once
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/elgamal.h>
#include <cryptopp/md5.h>
#include <cryptopp/nr.h>

#include "lib/crypt/EGKeyData.h"

namespace QORCrypt {

using EGSigner = CryptoPP::NR<CryptoPP::Weak1::MD5>::Signer;
using EGVerifier = CryptoPP::NR<CryptoPP::Weak1::MD5>::Verifier;

// Writes the public numbers into any of the library's ElGamal or
// Nyberg-Rueppel key objects.
template <typename Key>
void SetEGGroup(Key& key, const EGKeyData& numbers)
{
    key.AccessGroupParameters().Initialize(numbers.p, numbers.q, numbers.g);
}

} // namespace QORCrypt
