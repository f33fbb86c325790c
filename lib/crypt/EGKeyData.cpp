/*
 * Turns ElGamal key numbers into DER bytes and back, and generates new private keys. DecodeEGKey
 * passes what it read through checkNumbers, so its callers get numbers within the ranges the
 * cipher needs. GenerateEGKey returns encoded bytes, the same form the key classes store and later
 * decode. Failures leave here as CryptoPP exceptions for the caller to catch.
 */
#include "lib/crypt/EGKeyData.h"

#include <cryptopp/argnames.h>
#include <cryptopp/asn.h>
#include <cryptopp/filters.h>
#include <cryptopp/gfpcrypt.h>

namespace QORCrypt {

// Numbers no key has; the cipher would read or write past its blocks for a
// modulus of three bytes or less.
static void checkNumbers(const EGKeyData& key, bool withSecret)
{
    // 2^24 is the smallest number that takes four bytes.
    const CryptoPP::Integer smallest = CryptoPP::Integer::Power2(24);
    bool good = key.p.IsOdd() && key.p >= smallest && key.q.IsPositive() && key.g.IsPositive() &&
                key.y.IsPositive() && key.g < key.p && key.y < key.p && (!withSecret || key.x.IsPositive());
    if (!good) {
        throw CryptoPP::InvalidDataFormat("EGKeyData: numbers of no ElGamal key");
    }
}

EGKeyData DecodeEGKey(const uint8_t* bytes, size_t length, bool withSecret)
{
    CryptoPP::ArraySource source(bytes, length, true);
    EGKeyData key;
    CryptoPP::BERSequenceDecoder sequence(source);
    key.p.BERDecode(sequence);
    key.q.BERDecode(sequence);
    key.g.BERDecode(sequence);
    key.y.BERDecode(sequence);
    if (withSecret) {
        key.x.BERDecode(sequence);
    }
    // Throws when content is left in the sequence. Private key bytes read with withSecret false
    // are refused here, because x is still unread.
    sequence.MessageEnd();
    checkNumbers(key, withSecret);
    return key;
}

CryptoPP::SecByteBlock EncodeEGKey(const EGKeyData& key, bool withSecret)
{
    CryptoPP::ByteQueue queue;
    {
        CryptoPP::DERSequenceEncoder sequence(queue);
        key.p.DEREncode(sequence);
        key.q.DEREncode(sequence);
        key.g.DEREncode(sequence);
        key.y.DEREncode(sequence);
        if (withSecret) {
            key.x.DEREncode(sequence);
        }
        // The sequence collects its content and writes header and numbers to the queue only now,
        // when the length is known; the queue must be measured after this.
        sequence.MessageEnd();
    }
    CryptoPP::SecByteBlock bytes(size_t(queue.MaxRetrievable()));
    queue.Get(bytes.data(), bytes.size());
    return bytes;
}

CryptoPP::SecByteBlock GenerateEGKey(CryptoPP::RandomNumberGenerator& rng, unsigned modulusBits, unsigned subgroupBits)
{
    CryptoPP::DL_PrivateKey_GFP<CryptoPP::DL_GroupParameters_GFP> generated;
    // Leaving SubgroupOrderSize out, rather than passing 0, is what lets the library choose the
    // size.
    if (subgroupBits) {
        generated.GenerateRandom(rng, CryptoPP::MakeParameters(CryptoPP::Name::ModulusSize(), int(modulusBits))(
                                          CryptoPP::Name::SubgroupOrderSize(), int(subgroupBits)));
    } else {
        generated.GenerateRandom(rng, CryptoPP::MakeParameters(CryptoPP::Name::ModulusSize(), int(modulusBits)));
    }
    const CryptoPP::DL_GroupParameters_GFP& group = generated.GetGroupParameters();
    EGKeyData key;
    key.p = group.GetModulus();
    key.q = group.GetSubgroupOrder();
    key.g = group.GetSubgroupGenerator();
    key.x = generated.GetPrivateExponent();
    // y = g^x mod p. With small numbers p = 23, g = 2 and x = 7, 2^7 = 128 and y = 128 - 5 * 23 =
    // 13. Storing y lets the public half be made later without this step.
    key.y = group.ExponentiateBase(key.x);
    return EncodeEGKey(key, true);
}

void DumpEGNumbers(std::ostream& out, size_t length, const EGKeyData& key)
{
    // The parenthesis stays open so that a private key can add its masked X before closing it.
    out << "(Len=" << length << " P=" << key.p << " Q=" << key.q << " G=" << key.g << " Y=" << key.y;
}

} // namespace QORCrypt
