// Draw-option section: the on/off displays of the simulation's display-option word, the line-colour
// mode and the tool display; the oldest files' tool keywords become option bits.
#pragma once

#include "simstudio/project/PrjSerializer.h"

class CQxPrjSrDrawOption : public CQxPrjSerializer {
public:
    explicit CQxPrjSrDrawOption(const PrjKernelApi* api) : CQxPrjSerializer(api) {}

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    int32_t WriteItem(int32_t id) override;
    int32_t ReadItem(int32_t id) override;

    static bool IsAvailable(const PrjKernelApi& api);

private:
    int16_t m_partShow = 0;
    int16_t m_shadeOp = 0;
    int32_t m_nOptionBits = 0;
    int32_t m_nApplyMask = 0xB781;
    uint16_t m_lineColorMode = 0;
    uint16_t m_toolShow = 0;
    bool m_bOldToolRead = false;
};
