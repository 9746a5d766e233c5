// Tool-colour section: whether the tools use user-defined colours, and the colour numbers of edge,
// shank and holder.
#pragma once

#include "simstudio/project/PrjSerializer.h"

class CQxPrjSrToolColor : public CQxPrjSerializer {
public:
    explicit CQxPrjSrToolColor(const PrjKernelApi* api) : CQxPrjSerializer(api) {}

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    int32_t WriteItem(int32_t id) override;
    int32_t ReadItem(int32_t id) override;
    bool IsItemToWrite(int32_t id) override;

    static bool IsAvailable(const PrjKernelApi& api);

private:
    int32_t m_nColorType = 0;
    uint16_t m_nEdgeColor = 0;
    uint16_t m_nShankColor = 0;
    uint16_t m_nHolderColor = 0;
    int32_t m_nBackColor = 0;
};
