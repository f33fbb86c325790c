// Makes the online service's key material from a fixed seed.
//   svckeys <data folder> <test key folder>
//
// Into the data folder: "kver.kp", the verifier's public key (DER), with
// which the game checks the authentication servers' key block.
//
// Into the test key folder, for the test service:
//   verifier.key                  the verifier's private key
//   auth1.key, auth2.key          the authentication servers' private keys
//   authblock.rec                 key block 1 of both public halves, signed
//                                 by the verifier
//   directory.key/.cert, factory.key/.cert, routing.key/.cert
//                                 server keys and certificates signed by auth1
//   account1.key .. account3.key  key pairs the test auth server hands out
// Private keys are DER sequences {p, q, g, y, x}; 512-bit moduli with
// 160-bit subgroups, quick to use in tests.  The same seed gives the same
// keys on every build; signatures differ, as they draw from the library's
// random pool.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <cryptopp/randpool.h>

#include "lib/auth/Auth1Certificate.h"
#include "lib/auth/Auth1PublicKeyBlock.h"
#include "lib/crypt/EGKeyData.h"
#include "lib/crypt/EGPrivateKey.h"

namespace {

constexpr unsigned kModulusBits = 512;
constexpr unsigned kSubgroupBits = 160;
constexpr uint32_t kIssueTime = 1704067200;  // 2024-01-01
constexpr uint32_t kExpireTime = 4000000000; // 2096
constexpr char kSeed[] = "Ostravine test service keys, fixed seed 1";

bool writeFile(const std::filesystem::path& path, const uint8_t* bytes, size_t length)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), std::streamsize(length));
    if (!out) {
        std::fprintf(stderr, "svckeys: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

QORCrypt::EGPrivateKey makeKey(CryptoPP::RandomNumberGenerator& rng)
{
    CryptoPP::SecByteBlock bytes = QORCrypt::GenerateEGKey(rng, kModulusBits, kSubgroupBits);
    return QORCrypt::EGPrivateKey(uint16_t(bytes.size()), bytes.data());
}

bool writeKey(const std::filesystem::path& folder, const char* name, const QORCrypt::EGPrivateKey& key)
{
    return writeFile(folder / name, key.KeyBytes(), key.KeyLength());
}

// A server's key pair and its certificate signed by the auth key.
bool writeServer(const std::filesystem::path& folder, const std::string& name, uint32_t userId,
                 CryptoPP::RandomNumberGenerator& rng, QORCrypt::EGPrivateKey& authKey)
{
    QORCrypt::EGPrivateKey key = makeKey(rng);
    QORAuth::Auth1Certificate certificate(userId, 1, 0);
    certificate.PublicKey() = *key.GetPublicKey();
    certificate.StartRecord(kIssueTime, kExpireTime);
    if (!certificate.PackData() || !certificate.Sign(authKey)) {
        std::fprintf(stderr, "svckeys: cannot sign the %s certificate\n", name.c_str());
        return false;
    }
    return writeKey(folder, (name + ".key").c_str(), key) &&
           writeFile(folder / (name + ".cert"), certificate.RawBytes(), certificate.RawLength());
}

int run(const std::filesystem::path& dataFolder, const std::filesystem::path& keyFolder)
{
    std::filesystem::create_directories(dataFolder);
    std::filesystem::create_directories(keyFolder);
    CryptoPP::OldRandomPool rng;
    rng.IncorporateEntropy(reinterpret_cast<const CryptoPP::byte*>(kSeed), sizeof kSeed - 1);

    QORCrypt::EGPrivateKey verifier = makeKey(rng);
    QORCrypt::EGPrivateKey auth1 = makeKey(rng);
    QORCrypt::EGPrivateKey auth2 = makeKey(rng);
    QORCrypt::EGPublicKey* verifierPublic = verifier.GetPublicKey();
    if (!writeFile(dataFolder / "kver.kp", verifierPublic->KeyBytes(), verifierPublic->KeyLength()) ||
        !writeKey(keyFolder, "verifier.key", verifier) || !writeKey(keyFolder, "auth1.key", auth1) ||
        !writeKey(keyFolder, "auth2.key", auth2)) {
        return 1;
    }

    QORAuth::Auth1PublicKeyBlock block(1);
    block.AddKey(*auth1.GetPublicKey());
    block.AddKey(*auth2.GetPublicKey());
    block.StartRecord(kIssueTime, kExpireTime);
    if (!block.PackData() || !block.Sign(verifier)) {
        std::fprintf(stderr, "svckeys: cannot sign the key block\n");
        return 1;
    }
    if (!writeFile(keyFolder / "authblock.rec", block.RawBytes(), block.RawLength())) {
        return 1;
    }

    if (!writeServer(keyFolder, "directory", 1001, rng, auth1) || !writeServer(keyFolder, "factory", 1002, rng, auth1) ||
        !writeServer(keyFolder, "routing", 1003, rng, auth1)) {
        return 1;
    }
    for (int i = 1; i <= 3; ++i) {
        std::string name = "account" + std::to_string(i) + ".key";
        if (!writeKey(keyFolder, name.c_str(), makeKey(rng))) {
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: svckeys <data folder> <test key folder>\n");
        return 2;
    }
    try {
        return run(argv[1], argv[2]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "svckeys: %s\n", failure.what());
        return 1;
    }
}
