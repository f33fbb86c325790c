/*
 * Loads key files from the build tree and builds the library's key objects from their whole
 * contents. Every loader goes through one reader, whose check marks the test as failed on a
 * missing or empty file but lets it run on, so the key constructor is still called, with length 0.
 */
#include "tests/service/test_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace testsvc {

static std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << "missing key file " << path;
    return bytes;
}

std::vector<uint8_t> KeyFileBytes(const std::string& name)
{
    return readBytes(std::string(OV_BINARY_DIR) + "/testkeys/" + name);
}

QORCrypt::EGPrivateKey PrivateKeyFile(const std::string& name)
{
    std::vector<uint8_t> bytes = KeyFileBytes(name + ".key");
    return QORCrypt::EGPrivateKey(uint16_t(bytes.size()), bytes.data());
}

QORCrypt::EGPublicKey VerifierKey()
{
    std::vector<uint8_t> bytes = readBytes(std::string(OV_BINARY_DIR) + "/data/kver.kp");
    return QORCrypt::EGPublicKey(uint16_t(bytes.size()), bytes.data());
}

QORAuth::Auth1PublicKeyBlock AuthKeyBlock()
{
    std::vector<uint8_t> bytes = KeyFileBytes("authblock.rec");
    return QORAuth::Auth1PublicKeyBlock(bytes.data(), uint16_t(bytes.size()));
}

} // namespace testsvc
