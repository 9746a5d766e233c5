/*
 * Moves the status panel's texts between the kernel and the project lines. On save, CollectState
 * fetches the kernel's lists and puts the unknown names back in; GetItemCount, IsItemToWrite and
 * WriteItem then produce the numbered lines, with m_nRepeat as the running place. On load,
 * CollectState first empties the texts, the lines fill fixed places through ReadItem or the bound
 * targets, and ApplyState hands everything over at once. Names the kernel rejects wait in
 * m_unknownNames, which ResetMembers leaves alone, so that a later save can write them.
 */
#include "simstudio/project/PrjSrStatus.h"

#include "simstudio/project/PrjKernelApi.h"

#include <cstdio>

namespace {

constexpr int32_t kItemLine = 897;
constexpr int32_t kMacroLine = 898;

template <size_t N> std::vector<std::wstring> NonEmpty(const std::array<std::wstring, N>& texts) {
    std::vector<std::wstring> out;
    for (const auto& t : texts)
        if (!t.empty()) out.push_back(t);
    return out;
}

} // namespace

CQxPrjSrStatus::CQxPrjSrStatus(const PrjKernelApi* api) : CQxPrjSerializer(api) {
    ResetMembers();
}

bool CQxPrjSrStatus::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetStatItemPrj && api.guiSetStatItemPrj && api.guiIsStatName;
}

// Gives the texts the values that stand for lines a file leaves out: empty, and "000" for the
// rotary display. A load without a rotshow line therefore applies "000", not the kernel's present
// value.
void CQxPrjSrStatus::ResetMembers() {
    for (auto& s : m_strItems)
        s.clear();
    for (auto& s : m_strMacros)
        s.clear();
    for (auto& s : m_strRelative)
        s.clear();
    m_strRotShow = L"000";
}

void CQxPrjSrStatus::RegisterItems() {
    const auto text = [this](const std::wstring& keyword, int32_t id, std::wstring* target, bool oldForm) {
        const int32_t index = AddCommand(keyword.c_str(), id);
        Bind(id, TargetInfo{target, 4, 0, 0, 0, 0});
        if (oldForm) SetCommandAttributes(index, 1, 1, false, -1, false);
    };
    SetCommandAttributes(AddCommand(L".statuspanel.item", kItemLine), 2, 3, true, -1, false);
    SetCommandAttributes(AddCommand(L".statuspanel.macro", kMacroLine), 2, 3, true, -1, false);
    static const wchar_t* const kChannels[5] = {L"", L"_CH2", L"_CH3", L"_CH4", L"_CH5"};
    // The five channel forms of a number share one place, so the last one read wins. For example
    // .statuspanel.item_3_CH2 has ch = 1 and n = 3, which gives id 898 + 68 + 3 = 969 and place 2.
    // The ids run from 899 to 1238, directly before the macros at 1239; a larger count would run
    // into them.
    for (int32_t ch = 0; ch < 5; ++ch)
        for (int32_t n = 1; n <= 68; ++n)
            text(L".statuspanel.item_" + std::to_wstring(n) + kChannels[ch], 898 + 68 * ch + n,
                 &m_strItems[static_cast<size_t>(n - 1)], true);
    // Macro keywords count from 00, unlike the item keywords that start at 1: macro_07 has id 1246
    // and fills place 7.
    for (int32_t k = 0; k < 30; ++k) {
        wchar_t keyword[32];
        std::swprintf(keyword, 32, L".statuspanel.macro_%02d", static_cast<int>(k));
        text(keyword, 1239 + k, &m_strMacros[static_cast<size_t>(k)], true);
    }
    static const wchar_t* const kRelative[7] = {L".statuspanel.xrelative", L".statuspanel.yrelative",
                                                L".statuspanel.zrelative", L".statuspanel.xyztype",
                                                L".statuspanel.xrelwork",  L".statuspanel.yrelwork",
                                                L".statuspanel.zrelwork"};
    for (int32_t i = 0; i < 7; ++i)
        text(kRelative[i], 1269 + i, &m_strRelative[static_cast<size_t>(i)], false);
    text(L".statuspanel.rotshow", 1276, &m_strRotShow, false);
}

void CQxPrjSrStatus::CollectState() {
    if (IsLoading()) {
        ResetMembers();
        return;
    }
    m_itemList.clear();
    std::vector<std::wstring> macros;
    std::vector<std::wstring> relative;
    Api().guiGetStatItemPrj(m_itemList, macros, relative, m_strRotShow);
    const size_t n = m_itemList.size();
    // Each unknown name goes back in at the index its line had. With A and C from the kernel and X
    // noted at 1, the list becomes A, X, C. An index at or past the kernel's own count is appended
    // instead, because inserting there could reach beyond the end.
    for (const UnKnownStatName& unknown : m_unknownNames) {
        if (unknown.index >= 0 && static_cast<size_t>(unknown.index) < n)
            m_itemList.insert(m_itemList.begin() + unknown.index, unknown.name);
        else
            m_itemList.push_back(unknown.name);
    }
    for (size_t i = 0; i < m_strItems.size(); ++i)
        m_strItems[i] = i < m_itemList.size() ? m_itemList[i] : std::wstring();
    for (size_t i = 0; i < m_strMacros.size(); ++i)
        m_strMacros[i] = i < macros.size() ? macros[i] : std::wstring();
    for (size_t i = 0; i < m_strRelative.size(); ++i)
        m_strRelative[i] = i < relative.size() ? relative[i] : std::wstring();
}

void CQxPrjSrStatus::ApplyState() {
    // The items close up (their order is what counts), but a macro text belongs to the MACROnn item
    // of its index and each relative text to its coordinate: those keep their places.
    Api().guiSetStatItemPrj(NonEmpty(m_strItems), std::vector<std::wstring>(m_strMacros.begin(), m_strMacros.end()),
                            std::vector<std::wstring>(m_strRelative.begin(), m_strRelative.end()), m_strRotShow);
}

int32_t CQxPrjSrStatus::GetItemCount(int32_t id) {
    // An upper bound for the repeats, not the number of lines: IsItemToWrite turns down the places
    // past the end of m_itemList and the macros without text.
    if (id == kItemLine) return 70 + static_cast<int32_t>(m_unknownNames.size());
    if (id == kMacroLine) return 30;
    return 0;
}

bool CQxPrjSrStatus::IsItemToWrite(int32_t id) {
    const int32_t r = m_nRepeat;
    if (id == kItemLine) return r >= 0 && static_cast<size_t>(r) < m_itemList.size();
    if (id == kMacroLine) return r >= 0 && r < 30 && !m_strMacros[static_cast<size_t>(r)].empty();
    return true;
}

int32_t CQxPrjSrStatus::WriteItem(int32_t id) {
    if (id != kItemLine && id != kMacroLine) return -1;
    PrjTokenList* list = CurrentTokens();
    if (!list) return 0;
    const int32_t r = m_nRepeat;
    // The place is written in front of the text, so a skipped macro leaves the others at their
    // index on the next load.
    WriteLongToken(*list, 0, r);
    std::wstring text;
    if (id == kItemLine && r >= 0 && static_cast<size_t>(r) < m_itemList.size())
        text = m_itemList[static_cast<size_t>(r)];
    else if (id == kMacroLine && r >= 0 && r < 30)
        text = m_strMacros[static_cast<size_t>(r)];
    WriteStringToken(*list, 1, text);
    return 0;
}

int32_t CQxPrjSrStatus::ReadItem(int32_t id) {
    if (id != kItemLine && id != kMacroLine) return -1;
    const PrjTokenList* list = CurrentTokens();
    if (!list || list->values.size() < 2) return 0;
    const int32_t i = ReadLongToken(*list, 0);
    const std::wstring& text = list->values[1];
    if (id == kMacroLine) {
        if (i >= 0 && i < 30) m_strMacros[static_cast<size_t>(i)] = text;
        return 0;
    }
    // An index outside the panel's 70 places is ignored, whether the name is known or not.
    if (i < 0 || i >= 70) return 0;
    // ApplyState passes on m_strItems but not m_unknownNames, so the kernel is handed no name it
    // has just refused.
    if (Api().guiIsStatName(text))
        m_strItems[static_cast<size_t>(i)] = text;
    else
        m_unknownNames.push_back({i, text});
    return 0;
}
