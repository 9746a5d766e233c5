// Work-property section: the section output (leader text, codes, file, mode) and the measurement
// collation (delimiters, item numbers, tolerances).
#pragma once

#include "simstudio/project/PrjSerializer.h"

class CQxPrjSrWrkPrp : public CQxPrjSerializer {
public:
    explicit CQxPrjSrWrkPrp(const PrjKernelApi* api) : CQxPrjSerializer(api) {}

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;

    static bool IsAvailable(const PrjKernelApi& api);

private:
    std::wstring m_leader;
    std::wstring m_separator;
    std::wstring m_continuation;
    std::wstring m_terminator;
    std::wstring m_sectionFile;
    std::wstring m_delimiters;
    int32_t m_sectionMode = 0;
    int32_t m_itemNo[3] = {};
    double m_outerTol = 0.0;
    double m_innerTol = 0.0;
};
