// The section of each slot, in writing order.
#include "simstudio/project/PrjSerializeManager.h"
#include "simstudio/project/PrjSrAxis.h"
#include "simstudio/project/PrjSrDrawOption.h"
#include "simstudio/project/PrjSrDxf.h"
#include "simstudio/project/PrjSrFile.h"
#include "simstudio/project/PrjSrMdlcmpKiv.h"
#include "simstudio/project/PrjSrOptim.h"
#include "simstudio/project/PrjSrSetting.h"
#include "simstudio/project/PrjSrSheet.h"
#include "simstudio/project/PrjSrStatus.h"
#include "simstudio/project/PrjSrToolColor.h"
#include "simstudio/project/PrjSrTurn.h"
#include "simstudio/project/PrjSrWrkPrp.h"
#include "simstudio/project/PrjSrView.h"
#include "simstudio/project/PrjSrWrkJig.h"

namespace {

struct SectionKind {
    std::unique_ptr<CQxPrjSerializer> (*create)(const PrjKernelApi*);
    bool (*available)(const PrjKernelApi&);
};

template <class Section> SectionKind Kind() {
    return {[](const PrjKernelApi* api) -> std::unique_ptr<CQxPrjSerializer> {
                return std::make_unique<Section>(api);
            },
            &Section::IsAvailable};
}

// The sections in slot order; slot 14 has none.
const SectionKind* SlotKind(int32_t slot) {
    static const SectionKind kinds[] = {
        Kind<CQxPrjSrFile>(),    Kind<CQxPrjSrWrkJig>(), Kind<CQxPrjSrAxis>(),   Kind<CQxPrjSrDrawOption>(),
        Kind<CQxPrjSrSetting>(), Kind<CQxPrjSrSheet>(),  Kind<CQxPrjSrStatus>(), Kind<CQxPrjSrToolColor>(),
        Kind<CQxPrjSrView>(),    Kind<CQxPrjSrOptim>(),  Kind<CQxPrjSrDxf>(),    Kind<CQxPrjSrMdlcmpKiv>(),
        Kind<CQxPrjSrTurn>(),    Kind<CQxPrjSrWrkPrp>()};
    if (slot < 0 || static_cast<size_t>(slot) >= std::size(kinds)) return nullptr;
    return &kinds[slot];
}

} // namespace

std::unique_ptr<CQxPrjSerializer> CreateSectionSerializer(int32_t slot, const PrjKernelApi* api) {
    const SectionKind* kind = SlotKind(slot);
    return kind && kind->create ? kind->create(api) : nullptr;
}

bool IsSectionAvailable(int32_t slot, const PrjKernelApi& api) {
    const SectionKind* kind = SlotKind(slot);
    return kind && kind->available && kind->available(api);
}
