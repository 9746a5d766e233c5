#include "simstudio/project/PrjSrWrkPrp.h"

#include "simstudio/project/PrjKernelApi.h"

bool CQxPrjSrWrkPrp::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetSectionInfo && api.guiSetSectionOut && api.guiSetSectionString &&
           api.guiGetMeasureCollate && api.guiSetMeasureCollate;
}

void CQxPrjSrWrkPrp::RegisterItems() {
    const auto text = [this](const wchar_t* keyword, int32_t id, std::wstring* target) {
        AddCommand(keyword, id);
        Bind(id, TargetInfo{target, 4, 0, 0, 0, 0});
    };
    text(L".property.leaderstring", 773, &m_leader);
    text(L".property.separator", 774, &m_separator);
    text(L".property.continuer", 775, &m_continuation);
    text(L".property.terminator", 776, &m_terminator);
    BindPath(L".property.sectionfile", 777, &m_sectionFile);
    BindLong(L".property.sectionout", 778, &m_sectionMode, 1);
    text(L".property.zfmdelims", 779, &m_delimiters);
    BindLong(L".property.itemnoforx", 780, &m_itemNo[0], 1);
    BindLong(L".property.itemnofory", 781, &m_itemNo[1], 1);
    BindLong(L".property.itemnoforz", 782, &m_itemNo[2], 1);
    BindDouble(L".property.zfmouttol", 783, &m_outerTol, 1);
    BindDouble(L".property.zfmintol", 784, &m_innerTol, 1);
}

void CQxPrjSrWrkPrp::CollectState() {
    tagGUIPackParams pack{};
    Api().guiGetSectionInfo(&pack);
    m_leader = PackText(pack, 0);
    m_separator = PackText(pack, 1);
    m_continuation = PackText(pack, 2);
    m_terminator = PackText(pack, 3);
    // A save leaves out a text that is empty: in a file that has this section, a missing text is an
    // empty one, not the kernel's (after the load's reset, its default codes).
    if (IsLoading() && !Items().empty())
        for (std::wstring* text : {&m_leader, &m_separator, &m_continuation, &m_terminator})
            text->clear();
    m_sectionFile = PackPath(pack, 0);
    m_sectionMode = PackIntSlot(pack, 0);
    pack = tagGUIPackParams{};
    Api().guiGetMeasureCollate(&pack);
    m_delimiters = PackText(pack, 0);
    for (int i = 0; i < 3; ++i)
        m_itemNo[i] = PackIntSlot(pack, i);
    m_innerTol = pack.dValue[0];
    m_outerTol = pack.dValue[1];
}

void CQxPrjSrWrkPrp::ApplyState() {
    // The kernel refuses the whole call for a file name that does not fit, the mode with it: such a
    // name goes as no name.
    Api().guiSetSectionOut(m_sectionMode, FitsPackPath(m_sectionFile) ? m_sectionFile : std::wstring());
    Api().guiSetSectionString(m_leader, m_separator, m_continuation, m_terminator);
    tagGUIPackParams pack{};
    SetPackText(pack, 0, m_delimiters.substr(0, 7));
    for (int i = 0; i < 3; ++i)
        PackIntSlot(pack, i) = m_itemNo[i];
    pack.dValue[0] = m_innerTol;
    pack.dValue[1] = m_outerTol;
    Api().guiSetMeasureCollate(&pack);
}
