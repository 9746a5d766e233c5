// Process-sheet section: the column selection of the standard or the custom sheet and the sheet's
// option bits.
#pragma once

#include "simstudio/project/PrjSerializer.h"

class CQxPrjSrSheet : public CQxPrjSerializer {
public:
    explicit CQxPrjSrSheet(const PrjKernelApi* api) : CQxPrjSerializer(api) {}

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    int32_t WriteItem(int32_t id) override;
    int32_t ReadItem(int32_t id) override;

    static bool IsAvailable(const PrjKernelApi& api);

private:
    bool IsCustom() const;

    int32_t m_sheetOptions = 0;
    int16_t m_lastSpecifiedF = 0;
    std::wstring m_standard[2];
    std::wstring m_custom[2];
};
