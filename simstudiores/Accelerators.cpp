#include "simstudiores/Accelerators.h"

namespace simstudiores {
namespace {

constexpr uint8_t kPlain = kAccelVirtKey | kAccelNoInvert;

// Main window: the run controls on the function keys.
const AccelRecord kMainAccelerators[] = {
    {kPlain, 0x74, 32832}, // F5 run
    {kPlain, 0x75, 32831}, // F6 single block
    {kPlain, 0x76, 32833}, // F7 stop
    {kPlain, 0x77, 32856}, // F8 reset
    {kPlain, 0x79, 33086}, // F10 step over
    {kPlain, 0x7A, 33087}, // F11 step out
};

} // namespace

std::span<const AccelRecord> LoadAccelerators(uint32_t id) {
    if (id == 130) return kMainAccelerators;
    return {};
}

} // namespace simstudiores
