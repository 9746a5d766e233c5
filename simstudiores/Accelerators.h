#pragma once
// Accelerator tables of the program by id, as the resource compiler's tables were.
#include <cstddef>
#include <cstdint>
#include <span>

namespace simstudiores {

// Virtual flags of an accelerator record.
enum : uint8_t {
    kAccelVirtKey = 0x01,
    kAccelNoInvert = 0x02,
    kAccelShift = 0x04,
    kAccelControl = 0x08,
    kAccelAlt = 0x10
};

// One record: virtual flags, virtual-key code, command id.
struct AccelRecord {
    uint8_t fVirt = 0;
    uint16_t key = 0;
    uint16_t cmd = 0;
    bool operator==(const AccelRecord&) const = default;
};

// The records of table `id`, empty when there is none. Table 130 is the main window's.
std::span<const AccelRecord> LoadAccelerators(uint32_t id);

} // namespace simstudiores
