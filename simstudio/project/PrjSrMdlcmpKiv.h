// Model-comparison section: model file, gouge and uncut tolerances with their colours, the model's
// placement, division count and comparison range.
#pragma once

#include "simstudio/project/PrjSerializer.h"

class CQxPrjSrMdlcmpKiv : public CQxPrjSerializer {
public:
    explicit CQxPrjSrMdlcmpKiv(const PrjKernelApi* api) : CQxPrjSerializer(api) {}

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    void OnItemLoaded(int32_t id, bool ok) override;

    static bool IsAvailable(const PrjKernelApi& api);

private:
    std::wstring m_modelFile;
    double m_gougeTol[3] = {};
    double m_uncutTol[3] = {};
    int32_t m_gougeColor[9] = {};
    int32_t m_uncutColor[9] = {};
    int32_t m_fitType = 0;
    double m_workPoint[3] = {};
    double m_rotation[3] = {};
    int32_t m_divideCount = 0;
    uint8_t m_range = 0;
    qxpos m_rangeMin{0.0, 0.0, 0.0};
    qxpos m_rangeMax{0.0, 0.0, 0.0};
    double m_storedPoint[3] = {};
    uint8_t m_machinePointRead = 0;
};
