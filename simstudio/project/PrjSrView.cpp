/*
 * Saves the kernel's view postures as opaque texts, one .ViewInfo line each, and gives the loaded
 * texts back in ApplyState. On save the texts are fetched once, by whichever of CollectState and
 * GetItemCount comes first, and m_bCollected keeps later calls on the same list. RegisterItems
 * clears that flag and so has to run before each save. The split, pane and background keywords are
 * merely bound to members; ApplyState does not pass them on.
 */
#include "simstudio/project/PrjSrView.h"

#include "simstudio/project/PrjKernelApi.h"

namespace {
constexpr int32_t kViewInfo = 1382;
}

bool CQxPrjSrView::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetLastViewCnt && api.guiSaveLastViewInfo && api.guiGetLastPstInfo && api.guiSetPstInfo;
}

void CQxPrjSrView::RegisterItems() {
    // Every save takes the postures the views have now, not those of an earlier save.
    m_bCollected = false;
    SetCommandAttributes(AddCommand(L".ViewInfo", kViewInfo), 1, 3, true, -1, false);
    SetCommandAttributes(BindLong(L".viewplane.SplitType", 892, &m_nSplitType, 1), 1, 1, false, -1, false);
    static const wchar_t* const kPanes[4] = {L".viewplane.col0-row0", L".viewplane.col0-row1",
                                             L".viewplane.col1-row0", L".viewplane.col1-row1"};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t index = AddCommand(kPanes[i], 893 + i);
        Bind(893 + i, TargetInfo{&m_strPanes[static_cast<size_t>(i)], 4, 0, 0, 0, 0});
        SetCommandAttributes(index, 1, 1, false, -1, false);
    }
    static const wchar_t* const kFields[10] = {
        L"usebackimage", L"simplecolorR", L"simplecolorG", L"simplecolorB", L"startcolorR",
        L"startcolorG",  L"startcolorB",  L"endcolorR",    L"endcolorG",    L"endcolorB"};
    // Four groups of ten fields lie one after another: endcolorB3 has g = 3 and f = 9, so it gets
    // id 772 and element 39.
    for (int32_t g = 0; g < 4; ++g)
        for (int32_t f = 0; f < 10; ++f)
            SetCommandAttributes(
                BindLong((L".posture." + std::wstring(kFields[f]) + std::to_wstring(g)).c_str(),
                         733 + 10 * g + f, &m_nOldPosture[static_cast<size_t>(10 * g + f)], 1),
                1, 1, false, -1, false);
}

// The kernel must store each view before its posture text can be asked for, hence two loops. If no
// view could be stored the list stays empty and no line is written. Otherwise it has six places,
// and a view that yields no text leaves its place empty for IsItemToWrite to skip.
void CQxPrjSrView::CollectViewPostures() {
    if (m_bCollected) return;
    m_postures.clear();
    const PrjKernelApi& api = Api();
    if (api.guiGetLastViewCnt() >= 0) {
        int32_t stored = 0;
        for (int32_t v = 0; v < 6; ++v)
            stored += api.guiSaveLastViewInfo(v) == 0 ? 1 : 0;
        if (stored > 0) {
            m_postures.assign(6, std::wstring());
            for (int32_t j = 0; j < 6; ++j) {
                std::wstring text;
                if (api.guiGetLastPstInfo(j, text) > 0) m_postures[static_cast<size_t>(j)] = text;
            }
        }
    }
    m_bCollected = true;
}

void CQxPrjSrView::CollectState() {
    if (IsLoading())
        m_postures.clear();
    else
        CollectViewPostures();
}

void CQxPrjSrView::ApplyState() {
    Api().guiSetPstInfo(m_postures);
}

int32_t CQxPrjSrView::GetItemCount(int32_t id) {
    if (id != kViewInfo) return 0;
    CollectViewPostures();
    return static_cast<int32_t>(m_postures.size());
}

int32_t CQxPrjSrView::WriteItem(int32_t id) {
    if (id != kViewInfo) return -1;
    PrjTokenList* list = CurrentTokens();
    if (list && m_nRepeat >= 0 && static_cast<size_t>(m_nRepeat) < m_postures.size())
        WriteStringToken(*list, 0, m_postures[static_cast<size_t>(m_nRepeat)]);
    return 0;
}

int32_t CQxPrjSrView::ReadItem(int32_t id) {
    if (id != kViewInfo) return -1;
    const PrjTokenList* list = CurrentTokens();
    // Texts are added in file order and empty ones are dropped, so the list has one entry for each
    // line with text.
    if (list && !PrjTokenRead(*list, 0).empty()) m_postures.push_back(PrjTokenRead(*list, 0));
    return 0;
}

bool CQxPrjSrView::IsItemToWrite(int32_t id) {
    if (id != kViewInfo) return true;
    return m_nRepeat >= 0 && static_cast<size_t>(m_nRepeat) < m_postures.size() &&
           !m_postures[static_cast<size_t>(m_nRepeat)].empty();
}
