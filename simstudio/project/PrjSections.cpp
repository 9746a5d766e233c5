// The section of each slot, in writing order.
#include "simstudio/project/PrjSerializeManager.h"
#include "simstudio/project/PrjSrFile.h"

std::unique_ptr<CQxPrjSerializer> CreateSectionSerializer(int32_t slot, const PrjKernelApi* api) {
    switch (slot) {
    case 0:
        return std::make_unique<CQxPrjSrFile>(api);
    default:
        return nullptr;
    }
}

bool IsSectionAvailable(int32_t slot, const PrjKernelApi& api) {
    switch (slot) {
    case 0:
        return CQxPrjSrFile::IsAvailable(api);
    default:
        return false;
    }
}
