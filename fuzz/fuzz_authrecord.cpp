// Signed records of the authentication service: the first byte picks a
// public-key block or a certificate, the rest is the record.  Whatever the
// bytes, unpacking either refuses them or yields a record that dumps,
// compares and verifies; a key of length 0 may only throw CryptException.
#include <cstdint>
#include <sstream>

#include <cryptopp/randpool.h>

#include "lib/auth/Auth1Certificate.h"
#include "lib/auth/Auth1PublicKeyBlock.h"
#include "lib/common/EventLog.h"
#include "lib/crypt/EGKeyData.h"
#include "lib/crypt/EGPrivateKey.h"

using namespace QORAuth;

// One key of the usual size, made once from a fixed seed.
static QORCrypt::EGPublicKey& fixedKey()
{
    static QORCrypt::EGPublicKey* key = [] {
        QORCommon::EventLogSetFile("");
        CryptoPP::OldRandomPool rng;
        rng.IncorporateEntropy(reinterpret_cast<const CryptoPP::byte*>("fuzz"), 4);
        CryptoPP::SecByteBlock bytes = QORCrypt::GenerateEGKey(rng, 512, 160);
        QORCrypt::EGPrivateKey pair(uint16_t(bytes.size()), bytes.data());
        return new QORCrypt::EGPublicKey(*pair.GetPublicKey());
    }();
    return *key;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 0x10000) {
        return 0;
    }
    QORCrypt::EGPublicKey& key = fixedKey();
    const uint16_t length = uint16_t(size - 1);
    std::ostringstream dump;
    try {
        if (data[0] & 1) {
            Auth1Certificate certificate(data + 1, length);
            if (certificate.RawLength() == 0) {
                return 0;
            }
            certificate.Dump(dump);
            certificate.Verify(key);
            (void)certificate.Compare(Auth1Certificate(certificate));
        } else {
            Auth1PublicKeyBlock block(data + 1, length);
            if (block.RawLength() == 0) {
                return 0;
            }
            block.Dump(dump);
            block.Verify(key);
            block.VerifyFamilyBuffer(block);
            (void)block.Compare(Auth1PublicKeyBlock(block));
        }
    } catch (QORCrypt::CryptException& e) {
        e.SetLogged(false);
    }
    return 0;
}
