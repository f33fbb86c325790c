// The numbers of an ElGamal / Nyberg-Rueppel key and their byte form.
//
// Key bytes are DER:
//   public key:  SEQUENCE { INTEGER p, INTEGER q, INTEGER g, INTEGER y }
//   private key: SEQUENCE { INTEGER p, INTEGER q, INTEGER g, INTEGER y, INTEGER x }
// p is the prime modulus, q the order of the subgroup, g its generator, y the
// public value g^x mod p and x the secret exponent.  One key pair serves both
// ElGamal encryption (p, g, y; x to decrypt) and Nyberg-Rueppel signatures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>

#include <cryptopp/cryptlib.h>
#include <cryptopp/integer.h>
#include <cryptopp/secblock.h>

namespace QORCrypt {

struct EGKeyData {
    CryptoPP::Integer p, q, g, y, x; // x only in a private key (its memory is wiped)
};

// Decodes the DER sequence; withSecret reads x as well.  Throws
// CryptoPP::Exception for bytes that are no such sequence and for numbers
// no key can have (p not odd or below 2^24, q, g, y or x not positive, g or
// y not below p), which the cipher would otherwise mishandle.
EGKeyData DecodeEGKey(const uint8_t* bytes, size_t length, bool withSecret);
// The DER sequence of the numbers (x only when withSecret).
CryptoPP::SecByteBlock EncodeEGKey(const EGKeyData& key, bool withSecret);
// A new private key whose modulus has modulusBits bits, in DER form, drawn
// from rng.  A subgroup of subgroupBits bits, or of the library's own size
// for the modulus when subgroupBits is 0.  Throws CryptoPP::Exception.
CryptoPP::SecByteBlock GenerateEGKey(CryptoPP::RandomNumberGenerator& rng, unsigned modulusBits,
                                     unsigned subgroupBits);

// "(Len=<length> P=<p> Q=<q> G=<g> Y=<y>" (no closing parenthesis, never x).
void DumpEGNumbers(std::ostream& out, size_t length, const EGKeyData& key);

} // namespace QORCrypt
