// Status-panel section: the panel's items in display order, its 30 macro texts, the relative-origin
// texts and the rotary-axis display flags; names the kernel does not know are kept at their places.
#pragma once

#include "simstudio/project/PrjSerializer.h"

#include <array>
#include <vector>

class CQxPrjSrStatus : public CQxPrjSerializer {
public:
    struct UnKnownStatName {
        int32_t index = 0;
        std::wstring name;
    };

    explicit CQxPrjSrStatus(const PrjKernelApi* api);

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    int32_t GetItemCount(int32_t id) override;
    int32_t WriteItem(int32_t id) override;
    int32_t ReadItem(int32_t id) override;
    bool IsItemToWrite(int32_t id) override;
    void ResetMembers();

    static bool IsAvailable(const PrjKernelApi& api);

private:
    std::array<std::wstring, 70> m_strItems;
    std::array<std::wstring, 30> m_strMacros;
    std::array<std::wstring, 7> m_strRelative;
    std::wstring m_strRotShow;
    std::vector<std::wstring> m_itemList;
    std::vector<UnKnownStatName> m_unknownNames;
};
