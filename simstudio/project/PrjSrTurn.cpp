/*
 * Exchanges the turning section view and the comparison tolerances with the kernel through bound
 * members. CollectState reads the kernel on load as well as on save, so a value without a line in
 * the file goes back unchanged in ApplyState.
 */
#include "simstudio/project/PrjSrTurn.h"

#include "simstudio/project/PrjKernelApi.h"

bool CQxPrjSrTurn::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetSolidDispT && api.guiSetSolidDispT && api.guiGetModelCompT && api.guiSetModelCompT;
}

void CQxPrjSrTurn::RegisterItems() {
    BindLong(L".turn.viewsection", 1284, &m_nSectionMode, 1);
    BindLong(L".turn.viewsection_t", 1285, &m_nSectionType, 1);
    BindDouble(L".turn.viewsection_b", 1286, &m_dSectionBegin, 1);
    BindDouble(L".turn.viewsection_e", 1287, &m_dSectionEnd, 1);
    BindDouble(L".turn.intolcomp", 1288, &m_dInnerTol, 0);
    BindDouble(L".turn.outolcomp", 1289, &m_dOuterTol, 0);
}

void CQxPrjSrTurn::CollectState() {
    Api().guiGetSolidDispT(&m_nSectionMode, &m_dSectionBegin, &m_dSectionEnd, &m_nSectionType);
    tagGUIPackParams pack{};
    Api().guiGetModelCompT(&pack);
    // The tolerances sit in slots 0 and 3 of the pack; ApplyState must fill the same two.
    m_dInnerTol = pack.dValue[0];
    m_dOuterTol = pack.dValue[3];
}

void CQxPrjSrTurn::ApplyState() {
    Api().guiSetSolidDispT(&m_nSectionMode, &m_dSectionBegin, &m_dSectionEnd, &m_nSectionType);
    tagGUIPackParams pack{};
    pack.dValue[0] = m_dInnerTol;
    pack.dValue[3] = m_dOuterTol;
    Api().guiSetModelCompT(&pack);
}
