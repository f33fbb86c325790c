#include "Win32/boreaauthmaterial.h"

#include <atomic>

namespace {

std::array<uint8_t, 8> boreaNoOpaqueA()
{
    return {};
}

std::array<uint8_t, 8> boreaNoOpaqueB(const QORMisc::SocketAddress&)
{
    return {};
}

std::array<uint8_t, 32> boreaSeedAnswer(const std::array<uint8_t, 16>& seed)
{
    std::array<uint8_t, 32> answer{};
    for (size_t i = 0; i < seed.size(); ++i) {
        answer[i] = seed[i];
        answer[i + seed.size()] = uint8_t(~seed[i]);
    }
    return answer;
}

const BoreaLoginMaterial boreaDefaultMaterial = {boreaNoOpaqueA, boreaNoOpaqueB, boreaSeedAnswer};

// Per program: the material in use.
std::atomic<const BoreaLoginMaterial*> boreaMaterial{&boreaDefaultMaterial};

} // namespace

void boreaLoginMaterialSet(const BoreaLoginMaterial* material)
{
    boreaMaterial.store(material ? material : &boreaDefaultMaterial);
}

const BoreaLoginMaterial& boreaLoginMaterial()
{
    return *boreaMaterial.load();
}
