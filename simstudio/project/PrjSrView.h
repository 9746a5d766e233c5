// View section: the camera postures of the kernel's views as the kernel's own texts; the oldest
// files' view split and background keywords are carried.
#pragma once

#include "simstudio/project/PrjSerializer.h"

#include <array>
#include <vector>

class CQxPrjSrView : public CQxPrjSerializer {
public:
    explicit CQxPrjSrView(const PrjKernelApi* api) : CQxPrjSerializer(api) {}

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    int32_t GetItemCount(int32_t id) override;
    int32_t WriteItem(int32_t id) override;
    int32_t ReadItem(int32_t id) override;
    bool IsItemToWrite(int32_t id) override;
    void CollectViewPostures();

    static bool IsAvailable(const PrjKernelApi& api);

private:
    int32_t m_nSplitType = -1;
    std::array<std::wstring, 4> m_strPanes;
    std::array<int32_t, 40> m_nOldPosture{};
    std::vector<std::wstring> m_postures;
    bool m_bCollected = false;
};
