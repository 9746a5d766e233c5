// Turning section: the section view of the turning solid display and the tolerances of the turning
// model comparison.
#pragma once

#include "simstudio/project/PrjSerializer.h"

class CQxPrjSrTurn : public CQxPrjSerializer {
public:
    explicit CQxPrjSrTurn(const PrjKernelApi* api) : CQxPrjSerializer(api) {}

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;

    static bool IsAvailable(const PrjKernelApi& api);

private:
    int32_t m_nSectionMode = 0;
    int32_t m_nSectionType = 0;
    double m_dSectionBegin = 0.0;
    double m_dSectionEnd = 0.0;
    double m_dInnerTol = 0.0;
    double m_dOuterTol = 0.0;
};
