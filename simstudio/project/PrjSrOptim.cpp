#include "simstudio/project/PrjSrOptim.h"

#include "simstudio/project/PrjKernelApi.h"

#include <cstring>

namespace {

constexpr int32_t kFeedMode = 886;

int16_t Bit(int32_t word, int32_t mask) {
    return (word & mask) ? 1 : 0;
}

tagGUIPackParams Group(const PrjKernelApi& api, int32_t group) {
    tagGUIPackParams pack{};
    api.guiGetSimSetting(group, &pack);
    return pack;
}

} // namespace

CQxPrjSrOptim::CQxPrjSrOptim(const PrjKernelApi* api) : CQxPrjSerializer(api) {
    if (!api || !api->guiGetOptimParams) return;
    tagGUIPackParams pack{};
    api->guiGetOptimParams(&pack);
    // Six single-precision values follow the int slots 35 to 40; the maximum feed is double slot 22.
    for (int i = 0; i < 6; ++i) {
        float value = 0.0f;
        std::memcpy(&value, &pack.lValue[43 + i], sizeof value);
        m_removal[i] = value;
    }
    m_removal[6] = pack.dValue[22];
}

bool CQxPrjSrOptim::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetSimSetting && api.guiSetSimSetting && api.guiGetLoadSetting &&
           api.guiGetLoadOptSetting && api.guiSetOptF && api.guiSetOptT && api.guiSetOptZ &&
           api.guiSetOptNoCallMacro && api.guiSetOptNoAutoVerify && api.guiSetOptmsPeriodout &&
           api.guiSetOptmsTapeout && api.guiSetOptfsFs && api.guiSetOptzsOptimA && api.guiSetOptM &&
           api.guiSetLoadPerSpin && api.guiSetLoadOnlyMax && api.guiSetLoadOptSaveNcDir &&
           api.guiSetOptmsEdge && api.guiSetOptmsTool && api.guiSetOptmsZretract && api.guiSetOptfsMax &&
           api.guiSetOptfsMin && api.guiSetOptDefaultF && api.guiSetOptfsPitch && api.guiSetOptfsDist &&
           api.guiSetOptfsPitch_mpr && api.guiSetOptmtsOverrideS && api.guiSetOptzsDF && api.guiSetOptzsD &&
           api.guiSetLoadOptFilePath;
}

void CQxPrjSrOptim::RegisterItems() {
    const auto flag = [this](const wchar_t* keyword, int32_t id, int16_t* target) {
        BindOnOffShort(keyword, id, target);
    };
    const auto value = [this](const wchar_t* keyword, int32_t id, double* target, int32_t hi = 3) {
        SetCommandAttributes(BindDouble(keyword, id, target, 1), 1, hi, false, -1, false);
    };
    flag(L".operation.periodout", 795, &m_periodOut);
    flag(L".operation.tapeout", 796, &m_tapeOut);
    flag(L".operation.optim_f", 798, &m_optF);
    flag(L".operation.optim_t", 799, &m_optT);
    flag(L".operation.optim_z", 800, &m_optZ);
    flag(L".operation.optim_a", 801, &m_optA);
    flag(L".operation.optim_c", 802, &m_optC);
    flag(L".operation.optim_aircut", 803, &m_optAirCut);
    flag(L".operation.optim_aproach", 804, &m_optApproach);
    flag(L".operation.optim_m", 805, &m_optM);
    flag(L".operation.optim_nocallmacro", 815, &m_noCallMacro);
    flag(L".operation.optim_noautoverify", 816, &m_noAutoVerify);
    flag(L".operation.ucLoadPerSpin", 826, &m_loadPerSpin);
    flag(L".operation.ucLoadOnlyMax", 827, &m_loadOnlyMax);
    flag(L".operation.ucOptSaveNcDir", 828, &m_saveNcDir);
    BindPath(L".operation.cFileName_Opt", 830, &m_outputFile);
    static const wchar_t* const kRemoval[7] = {
        L".operation.rmvol_d",  L".operation.rmvol_w",  L".operation.rmvol_f",   L".operation.rmvol_s",
        L".operation.rmvol_w2", L".operation.rmvol_f2", L".operation.rmvol_maxf"};
    // Keyword order d, w, f, s, w2, f2, maxf; member order depth, width, feed, w2, f2, speed, maxf.
    static const int kRemovalMember[7] = {0, 1, 2, 5, 3, 4, 6};
    for (int i = 0; i < 7; ++i)
        value(kRemoval[i], 831 + i, &m_removal[kRemovalMember[i]], 2);
    value(L".operation.optim_tlmg", 838, &m_toolMargin);
    value(L".operation.optim_flutemg", 839, &m_fluteMargin);
    value(L".operation.optim_retractz", 840, &m_zRetract);
    value(L".operation.optim_maxf", 841, &m_maxF);
    value(L".operation.optim_minf", 842, &m_minF);
    value(L".operation.optim_pitchf", 843, &m_pitchF);
    value(L".operation.optim_pitchf_mpr", 844, &m_pitchFPerRev);
    value(L".operation.optim_mindist", 845, &m_minDist);
    // Z-angle members in the order d90, d60, d30, u30, u60, u90.
    static const wchar_t* const kZ[6] = {L"d90", L"d60", L"d30", L"u30", L"u60", L"u90"};
    for (int i = 0; i < 6; ++i)
        value((L".operation.optim_" + std::wstring(kZ[i])).c_str(), 846 + i, &m_zAngle[i]);
    value(L".operation.optim_angle", 852, &m_corner[0]);
    value(L".operation.optim_slowcorner", 853, &m_corner[3]);
    value(L".operation.optim_slowbefore", 854, &m_corner[1]);
    value(L".operation.optim_slowafter", 855, &m_corner[2]);
    value(L".operation.optim_airspeed", 856, &m_airCut[0]);
    value(L".operation.optim_nearaircut_dist", 857, &m_airCut[2]);
    value(L".operation.optim_nearaircut_speed", 858, &m_airCut[1]);
    value(L".operation.optim_aprdist", 859, &m_approach[2]);
    value(L".operation.optim_aprslow", 860, &m_approach[1]);
    value(L".operation.optim_stockoverride", 861, &m_stockOverride);
    value(L".operation.optim_slowcorner_f", 862, &m_corner[4]);
    value(L".operation.optim_aprslow_f", 863, &m_approach[0]);
    for (int i = 0; i < 6; ++i)
        value((L".operation.optim_" + std::wstring(kZ[i]) + L"_f").c_str(), 864 + i, &m_zAngleFeed[i]);
    for (int k = 0; k < 5; ++k) {
        value((L".operation.optim_cornerRange_" + std::to_wstring(k)).c_str(), 870 + k, &m_corner[5 + k]);
        value((L".operation.optim_corner_o_" + std::to_wstring(k)).c_str(), 875 + k, &m_corner[10 + k]);
        value((L".operation.optim_corner_f_" + std::to_wstring(k)).c_str(), 880 + k, &m_corner[15 + k]);
    }
    value(L".operation.optim_default_f", 885, &m_defaultF);
    AddCommand(L".operation.optim_fs", kFeedMode);
    flag(L".operation.optim_c_rate", 887, &m_cornerRate);
}

// Pack slots of the six Z-angle members (d90, d60, d30, u30, u60, u90): values at 6 + slot, feeds at slot.
static constexpr int kZSlots[6] = {0, 1, 2, 5, 4, 3};

void CQxPrjSrOptim::CollectState() {
    const PrjKernelApi& api = Api();
    tagGUIPackParams g = Group(api, 10);
    const int32_t word = PackIntSlot(g, 0);
    m_optT = Bit(word, 0x2);
    m_optZ = Bit(word, 0x4);
    m_optF = Bit(word, 0x8);
    m_tapeOut = Bit(word, 0x20);
    m_periodOut = Bit(word, 0x40);
    m_noCallMacro = Bit(word, 0x80);
    m_noAutoVerify = Bit(word, 0x100);
    m_fluteMargin = g.dValue[0];
    m_toolMargin = g.dValue[1];
    m_zRetract = g.dValue[2];
    g = Group(api, 11);
    // A save leaves out the feed-mode line of mode 0, so a file with this section but without that
    // line means that mode.
    m_feedMode = IsLoading() && !Items().empty() ? 0 : g.bFlag[0];
    m_maxF = g.dValue[0];
    m_minF = g.dValue[1];
    m_defaultF = g.dValue[2];
    m_pitchF = g.dValue[3];
    m_minDist = g.dValue[4];
    g = Group(api, 12);
    m_optA = g.bFlag[1];
    for (int i = 0; i < 6; ++i) {
        m_zAngleFeed[i] = g.dValue[kZSlots[i]];
        m_zAngle[i] = g.dValue[6 + kZSlots[i]];
    }
    g = Group(api, 13);
    m_optC = g.bFlag[1];
    m_cornerRate = g.bFlag[2];
    for (int i = 0; i < 20; ++i)
        m_corner[i] = g.dValue[i];
    g = Group(api, 14);
    m_optAirCut = g.bFlag[1];
    for (int i = 0; i < 3; ++i)
        m_airCut[i] = g.dValue[i];
    g = Group(api, 15);
    m_optApproach = g.bFlag[1];
    for (int i = 0; i < 3; ++i)
        m_approach[i] = g.dValue[i];
    g = Group(api, 16);
    m_optM = g.bFlag[1];
    m_stockOverride = g.dValue[1];
    tagGUIPackParams load{};
    api.guiGetLoadSetting(&load);
    m_loadPerSpin = Bit(PackIntSlot(load, 0), 0x2000);
    m_loadOnlyMax = Bit(PackIntSlot(load, 0), 0x4000);
    tagGUIPackParams out{};
    api.guiGetLoadOptSetting(&out);
    m_pitchFPerRev = out.dValue[3];
    m_outputFile = PackPath(out, 0);
    m_saveNcDir = out.bFlag[0];
}

void CQxPrjSrOptim::ApplyState() {
    const PrjKernelApi& api = Api();
    api.guiSetOptF(m_optF);
    api.guiSetOptT(m_optT);
    api.guiSetOptZ(m_optZ);
    api.guiSetOptNoCallMacro(m_noCallMacro);
    api.guiSetOptNoAutoVerify(m_noAutoVerify);
    api.guiSetOptmsPeriodout(m_periodOut);
    api.guiSetOptmsTapeout(m_tapeOut);
    api.guiSetOptmsEdge(m_fluteMargin);
    api.guiSetOptmsTool(m_toolMargin);
    api.guiSetOptmsZretract(m_zRetract);
    api.guiSetOptfsFs(m_feedMode);
    api.guiSetOptfsMax(m_maxF);
    api.guiSetOptfsMin(m_minF);
    api.guiSetOptDefaultF(m_defaultF);
    api.guiSetOptfsPitch(m_pitchF);
    api.guiSetOptfsDist(m_minDist);
    api.guiSetOptzsOptimA(m_optA);
    for (int i = 0; i < 6; ++i)
        api.guiSetOptzsDF(kZSlots[i], m_zAngleFeed[i], 1);
    for (int i = 0; i < 6; ++i)
        api.guiSetOptzsD(6 + kZSlots[i], m_zAngle[i], 1);
    tagGUIPackParams g{};
    g.bFlag[1] = m_optC;
    g.bFlag[2] = m_cornerRate;
    for (int i = 0; i < 20; ++i)
        g.dValue[i] = m_corner[i];
    api.guiSetSimSetting(13, &g, false);
    g = tagGUIPackParams{};
    g.bFlag[1] = m_optAirCut;
    for (int i = 0; i < 3; ++i)
        g.dValue[i] = m_airCut[i];
    api.guiSetSimSetting(14, &g, false);
    g = tagGUIPackParams{};
    g.bFlag[1] = m_optApproach;
    for (int i = 0; i < 3; ++i)
        g.dValue[i] = m_approach[i];
    api.guiSetSimSetting(15, &g, false);
    api.guiSetOptM(m_optM);
    api.guiSetOptmtsOverrideS(m_stockOverride);
    api.guiSetLoadPerSpin(m_loadPerSpin);
    api.guiSetLoadOnlyMax(m_loadOnlyMax);
    api.guiSetOptfsPitch_mpr(m_pitchFPerRev);
    // The kernel refuses a name that does not fit and keeps the one it holds, which may be another
    // project's: such a name goes as no name, the kernel's default place.
    api.guiSetLoadOptFilePath(FitsPackPath(m_outputFile) ? m_outputFile : std::wstring());
    api.guiSetLoadOptSaveNcDir(m_saveNcDir);
}

int32_t CQxPrjSrOptim::WriteItem(int32_t id) {
    if (id != kFeedMode) return -1;
    if (PrjTokenList* list = CurrentTokens())
        WriteStringToken(*list, 0,
                         m_feedMode == 1   ? L"OPTIM_FSPEC"
                         : m_feedMode == 2 ? L"OPTIM_FOVERRIDE"
                                           : L"OPTIM_FCALC");
    return 0;
}

int32_t CQxPrjSrOptim::ReadItem(int32_t id) {
    if (id != kFeedMode) return -1;
    if (const PrjTokenList* list = CurrentTokens()) {
        const std::wstring& word = PrjTokenRead(*list, 0);
        m_feedMode = word == L"OPTIM_FSPEC" ? 1 : word == L"OPTIM_FOVERRIDE" ? 2 : 0;
    }
    return 0;
}

bool CQxPrjSrOptim::IsItemToWrite(int32_t id) {
    return id != kFeedMode || m_feedMode != 0;
}
