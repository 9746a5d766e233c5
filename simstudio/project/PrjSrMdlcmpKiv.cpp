#include "simstudio/project/PrjSrMdlcmpKiv.h"

#include "simstudio/project/PrjKernelApi.h"

namespace {

const wchar_t* const kAxes[3] = {L".x", L".y", L".z"};

std::wstring Word(const wchar_t* stem, const wchar_t* tail) {
    return std::wstring(L".mlxmodelcompkiv.") + stem + tail;
}

} // namespace

bool CQxPrjSrMdlcmpKiv::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetModelCompN && api.guiSetModelCompN && api.guiGetEditInputGravityModelCompN;
}

void CQxPrjSrMdlcmpKiv::RegisterItems() {
    const auto dbl = [this](const std::wstring& keyword, int32_t id, double* target, int32_t rule,
                            int32_t lo) {
        SetCommandAttributes(BindDouble(keyword.c_str(), id, target, rule), lo, 3, false, -1, false);
    };
    BindPath(Word(L"cDstFileName", L"").c_str(), 1383, &m_modelFile);
    for (int i = 0; i < 3; ++i)
        dbl(Word(L"dGTol", std::to_wstring(i + 1).c_str()), 1384 + i, &m_gougeTol[i], 1, 1);
    for (int c = 0; c < 3; ++c)
        for (int a = 0; a < 3; ++a)
            BindLong(Word((L"GougeColor[" + std::to_wstring(c) + L"]").c_str(), kAxes[a]).c_str(),
                     1387 + 3 * c + a, &m_gougeColor[3 * c + a], 1);
    for (int i = 0; i < 3; ++i)
        dbl(Word(L"dUTol", std::to_wstring(i + 1).c_str()), 1396 + i, &m_uncutTol[i], 1, 1);
    for (int c = 0; c < 3; ++c)
        for (int a = 0; a < 3; ++a)
            BindLong(Word((L"UncutColor[" + std::to_wstring(c) + L"]").c_str(), kAxes[a]).c_str(),
                     1399 + 3 * c + a, &m_uncutColor[3 * c + a], 1);
    BindLong(Word(L"nFitPosType", L"").c_str(), 1408, &m_fitType, 1);
    for (int a = 0; a < 3; ++a)
        dbl(Word(L"EditInput", kAxes[a]), 1409 + a, &m_workPoint[a], 0, 1);
    SetCommandAttributes(BindLong(Word(L"divide_count", L"").c_str(), 1412, &m_divideCount, 1), 2, 3, false,
                         -1, false);
    SetCommandAttributes(AddCommand(Word(L"range", L"").c_str(), 1413), 2, 3, false, -1, false);
    Bind(1413, TargetInfo{&m_range, 6, 1, 1, 0, 0});
    SetCommandAttributes(AddCommand(Word(L"range_min", L"").c_str(), 1414), 2, 3, false, -1, false);
    Bind(1414, TargetInfo{&m_rangeMin, 7, 0, 0, 0, 0});
    SetCommandAttributes(AddCommand(Word(L"range_max", L"").c_str(), 1415), 2, 3, false, -1, false);
    Bind(1415, TargetInfo{&m_rangeMax, 7, 0, 0, 0, 0});
    for (int a = 0; a < 3; ++a)
        dbl(Word(L"Rotate", kAxes[a]), 1416 + a, &m_rotation[a], 0, 3);
    for (int a = 0; a < 3; ++a)
        dbl(Word(L"EditInputMch", kAxes[a]), 1419 + a, &m_storedPoint[a], 0, 3);
}

void CQxPrjSrMdlcmpKiv::CollectState() {
    tagGUIPackParams pack{};
    Api().guiGetModelCompN(&pack);
    m_modelFile = PackPath(pack, 0);
    for (int i = 0; i < 3; ++i) {
        m_gougeTol[i] = pack.dValue[i];
        m_uncutTol[i] = pack.dValue[3 + i];
    }
    for (int k = 0; k < 9; ++k) {
        m_gougeColor[k] = static_cast<int32_t>(pack.dValueEx[k] * 255.0);
        m_uncutColor[k] = static_cast<int32_t>(pack.dValueEx[9 + k] * 255.0);
    }
    m_fitType = PackIntSlot(pack, 0);
    m_divideCount = PackIntSlot(pack, 1);
    m_range = static_cast<uint8_t>(pack.bFlag[3]);
    for (int a = 0; a < 3; ++a) {
        m_storedPoint[a] = pack.dValueEx[18 + a];
        m_rotation[a] = pack.dValueEx[27 + a];
    }
    m_rangeMin = {pack.dValueEx[21], pack.dValueEx[22], pack.dValueEx[23]};
    m_rangeMax = {pack.dValueEx[24], pack.dValueEx[25], pack.dValueEx[26]};
    const qxpos work = Api().guiGetEditInputGravityModelCompN();
    m_workPoint[0] = work.x;
    m_workPoint[1] = work.y;
    m_workPoint[2] = work.z;
}

void CQxPrjSrMdlcmpKiv::ApplyState() {
    tagGUIPackParams pack{};
    SetPackPath(pack, 0, m_modelFile);
    PackIntSlot(pack, 0) = m_fitType;
    PackIntSlot(pack, 1) = m_divideCount;
    pack.bFlag[3] = m_range;
    for (int i = 0; i < 3; ++i) {
        pack.dValue[i] = m_gougeTol[i];
        pack.dValue[3 + i] = m_uncutTol[i];
    }
    for (int k = 0; k < 9; ++k) {
        pack.dValueEx[k] = m_gougeColor[k] / 255.0;
        pack.dValueEx[9 + k] = m_uncutColor[k] / 255.0;
    }
    const double range[6] = {m_rangeMin.x, m_rangeMin.y, m_rangeMin.z,
                             m_rangeMax.x, m_rangeMax.y, m_rangeMax.z};
    for (int i = 0; i < 6; ++i)
        pack.dValueEx[21 + i] = range[i];
    for (int a = 0; a < 3; ++a)
        pack.dValueEx[27 + a] = m_rotation[a];
    pack.bFlag[4] = m_machinePointRead ? 1 : 0;
    for (int a = 0; a < 3; ++a)
        pack.dValueEx[18 + a] = m_machinePointRead ? m_storedPoint[a] : m_workPoint[a];
    Api().guiSetModelCompN(&pack);
}

void CQxPrjSrMdlcmpKiv::OnItemLoaded(int32_t id, bool ok) {
    if (ok && id >= 1419 && id <= 1421) m_machinePointRead = 1;
}
