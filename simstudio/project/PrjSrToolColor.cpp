/*
 * Carries the tool-colour choice and three colour numbers between the kernel's simulation settings
 * and the project lines. The colours travel through bound targets, while the type is a word that
 * WriteItem and ReadItem translate. CollectState also runs before a load, so a colour without a
 * line keeps the kernel's present value.
 */
#include "simstudio/project/PrjSrToolColor.h"

#include "simstudio/project/PrjKernelApi.h"

namespace {
constexpr int32_t kTypeId = 728;
}

bool CQxPrjSrToolColor::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetSimSetting && api.guiSetToolColor;
}

void CQxPrjSrToolColor::RegisterItems() {
    AddCommand(L".toolsc.type", kTypeId);
    AddCommand(L".toolsc.edge", 729);
    Bind(729, TargetInfo{&m_nEdgeColor, 5, 0, 1, 0, 0});
    AddCommand(L".toolsc.shank", 730);
    Bind(730, TargetInfo{&m_nShankColor, 5, 0, 1, 0, 0});
    AddCommand(L".toolsc.holder", 731);
    Bind(731, TargetInfo{&m_nHolderColor, 5, 0, 1, 0, 0});
    // The back colour passes through its bound member alone; CollectState and ApplyState do not
    // touch it.
    SetCommandAttributes(AddCommand(L".toolsc.backcolor", 732), 1, 1, false, -1, false);
    Bind(732, TargetInfo{&m_nBackColor, 1, 0, 1, 0, 0});
}

void CQxPrjSrToolColor::CollectState() {
    tagGUIPackParams pack{};
    Api().guiGetSimSetting(7, &pack);
    // A save leaves out the type line of the default colours, so a file with this section but
    // without that line means them.
    m_nColorType = IsLoading() && !Items().empty() ? 0 : PackIntSlot(pack, 0);
    m_nEdgeColor = static_cast<uint16_t>(pack.bFlag[10]);
    m_nShankColor = static_cast<uint16_t>(pack.bFlag[11]);
    m_nHolderColor = static_cast<uint16_t>(pack.bFlag[12]);
}

void CQxPrjSrToolColor::ApplyState() {
    Api().guiSetToolColor(m_nColorType, static_cast<wchar_t>(m_nEdgeColor),
                          static_cast<wchar_t>(m_nShankColor), static_cast<wchar_t>(m_nHolderColor));
}

int32_t CQxPrjSrToolColor::WriteItem(int32_t id) {
    if (id != kTypeId) return -1;
    if (PrjTokenList* list = CurrentTokens())
        WriteStringToken(*list, 0,
                         m_nColorType == 0   ? L"DEFAULTS_TOOLCOLOR"
                         : m_nColorType == 1 ? L"USERDEF_TOOLCOLOR"
                                             : L"OFF");
    return 0;
}

int32_t CQxPrjSrToolColor::ReadItem(int32_t id) {
    if (id != kTypeId) return -1;
    if (const PrjTokenList* list = CurrentTokens()) {
        const std::wstring& word = PrjTokenRead(*list, 0);
        // ON is accepted as another word for user-defined colours; anything else, OFF and a
        // missing word included, gives 0.
        m_nColorType = word == L"USERDEF_TOOLCOLOR" || word == L"ON" ? 1 : 0;
    }
    return 0;
}

bool CQxPrjSrToolColor::IsItemToWrite(int32_t id) {
    return id != kTypeId || m_nColorType != 0;
}
