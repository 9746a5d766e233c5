#include "simstudio/project/PrjSrSetting.h"

#include "simstudio/project/PrjKernelApi.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int32_t kBatchReal = 790;
constexpr int32_t kRecorderProgram = 1499;

int16_t Bit(int32_t word, int32_t mask) {
    return (word & mask) ? 1 : 0;
}

} // namespace

bool CQxPrjSrSetting::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetSimSetting && api.guiSetSimSetting && api.guiGetThickSetting && api.guiSetThickSetting &&
           api.guiGetPlotOutSetting && api.guiSetPlotOutSetting && api.guiGetStdBreakPointPrj &&
           api.guiSetStdBreakPointPrj && api.guiSafeMon_GetBlocks && api.guiSafeMon_SetBlocks &&
           api.guiGetMdlMemSize && api.guiSetMdlMemSize && api.guiGetOpSkipPrj && api.guiSetOpSkipPrj &&
           api.guiGetOpStop && api.guiSetOpStop && api.guiGetWorkRecorderDataPath &&
           api.guiSetWorkRecorderDataPath && api.guiGetWorkRecorderSetting && api.guiSetWorkRecorderTrigger &&
           api.guiSetWorkRecorderSubProgram;
}

void CQxPrjSrSetting::BindShort(const wchar_t* keyword, int32_t id, int16_t* target, int32_t lo, int32_t hi) {
    SetCommandAttributes(BindOnOffShort(keyword, id, target), lo, hi, false, -1, false);
}

void CQxPrjSrSetting::BindDoubleIn(const wchar_t* keyword, int32_t id, double* target, int32_t lo,
                                   int32_t hi) {
    SetCommandAttributes(BindDouble(keyword, id, target, 0), lo, hi, false, -1, false);
}

void CQxPrjSrSetting::BindBit(const wchar_t* keyword, int32_t id, int32_t mask, int32_t lo, int32_t hi) {
    SetCommandAttributes(BindOnOffBit(keyword, id, &m_simOptions, mask), lo, hi, false, -1, false);
}

void CQxPrjSrSetting::RegisterItems() {
    BindShort(L".project.mof_retain", 30, &m_mofRetain, 1, 2);
    BindDoubleIn(L".setting.thickness", 88, &m_thickness, 1, 3);
    BindDoubleIn(L".setting.default_s", 89, &m_defaultSpeed, 1, 1);
    BindDoubleIn(L".setting.plotscale", 90, &m_plotScale, 1, 2);
    BindLong(L".setting.plotlwidth", 91, &m_plotLineWidth, 1);
    static const wchar_t* const kPoint[3] = {L".setting.mchpoint.x", L".setting.mchpoint.y",
                                             L".setting.mchpoint.z"};
    static const wchar_t* const kDiff[3] = {L".setting.workdiff.x", L".setting.workdiff.y",
                                            L".setting.workdiff.z"};
    for (int i = 0; i < 3; ++i)
        BindDoubleIn(kPoint[i], 700 + i, &m_machinePoint[i], 1, 2);
    for (int i = 0; i < 3; ++i)
        BindDoubleIn(kDiff[i], 703 + i, &m_workDiff[i], 1, 2);
    BindLong(L".setting.safemonblocks", 715, &m_safeMonBlocks, 1);
    BindLong(L".operation.mdlmemsize", 785, &m_modelMemSize, 1);
    BindBit(L".operation.cuttcom_effect", 786, 0x10);
    BindBit(L".operation.len_num_check", 787, 0x400);
    BindBit(L".operation.dia_num_check", 788, 0x800);
    BindBit(L".operation.cuttcom_always", 789, 0x20);
    AddCommand(L".operation.batch_real", kBatchReal);
    BindBit(L".operation.solidcut", 791, 0x2);
    BindBit(L".operation.solidcut_always", 792, 0x4);
    BindBit(L".operation.collision", 793, 0x40);
    BindBit(L".operation.collision_always", 794, 0x80);
    BindShort(L".operation.bwplot", 797, &m_bwPlot, 1, 3);
    BindShort(L".operation.nowarning", 806, &m_noWarnings, 1, 3);
    BindShort(L".operation.nonormalmesage", 807, &m_noNormalMessages, 1, 3);
    BindBit(L".operation.allviewupdate", 808, 0x8000);
    BindShort(L".operation.errallstop", 809, &m_errAllStop, 1, 2);
    BindShort(L".operation.errnostop", 810, &m_errNoStop, 1, 2);
    BindShort(L".operation.wrk5xclear", 811, &m_work5xClear, 1, 3);
    BindShort(L".operation.bindreport", 812, &m_bindReport, 1, 3);
    BindBit(L".operation.show_minmaxpoint", 813, 0x20000);
    BindShort(L".operation.obj_readonly", 814, &m_readOnlyObjects, 1, 3);
    BindShort(L".operation.reset_report", 820, &m_resetReport, 1, 3);
    BindShort(L".operation.reset_log", 821, &m_resetLog, 1, 3);
    BindBit(L".operation.forced_rewindstop", 822, 0x40000);
    BindBit(L".operation.rvl_3D_collision", 824, 0x200);
    BindBit(L".operation.cuterr_check", 825, 0x8);
    BindBit(L".operation.ucScrewMvCut", 829, 0x1000000);
    BindBit(L".operation.m00_nostop", 888, 0x10000);
    BindBit(L".operation.holecheck", 889, 0x100);
    BindShort(L".operation.wait_stop", 890, &m_waitStop, 1, 2);
    BindLong(L".operation.stdbreakpoint", 891, &m_stdBreakPoint, 1);
    for (int i = 0; i < 5; ++i)
        BindDouble((L".showtoolspeed.level_" + std::to_wstring(i + 1)).c_str(), 1277 + i, &m_speedLevels[i],
                   0);
    BindLong(L".showtoolspeed.lastlevel", 1282, &m_lastLevel, 1);
    BindDouble(L".showtoolspeed.show_rapidrate", 1283, &m_rapidRate, 0);
    BindBit(L".vm_option.colcheck", 1311, 0x800000);
    BindShort(L".vm_option.show_workcollision", 1312, &m_showWorkCollision, 1, 1);
    SetCommandAttributes(BindLong(L".vm_option.rotate_specangle", 1313, &m_rotateSpecAngle, 1), 1, 1, false,
                         -1, false);
    BindDoubleIn(L".vm_option.rotate_showangle", 1314, &m_rotateShowAngle, 1, 1);
    BindBit(L".operation.jigcollision", 1444, 0x2000000, 2, 3);
    BindBit(L".operation.spec_jigcolmargin", 1445, 0x4000000, 2, 3);
    BindDoubleIn(L".operation.jigcolmargin", 1446, &m_jigMargin, 2, 3);
    BindBit(L".CheckCutDist", 1480, 0x8000000, 2, 3);
    BindBit(L".operation.spec_rvlcolmargin", 1488, 0x10000000, 2, 3);
    BindDoubleIn(L".operation.rvlcolmargin", 1489, &m_rvlMargin, 2, 3);
    BindBit(L".operation.spec_rvltolerance", 1490, 0x20000000, 2, 3);
    BindDoubleIn(L".operation.rvltolerance", 1491, &m_rvlTolerance, 2, 3);
    BindBit(L".operation.checkduplication", 1492, 0x40000000, 2, 3);
    SetCommandAttributes(BindLong(L".operation.opskip", 1494, &m_opSkip, 1), 2, 3, false, -1, false);
    BindShort(L".operation.opstop", 1495, &m_opStop, 2, 3);
    SetCommandAttributes(BindPath(L".WorkRecorder.DataPath", 1496, &m_recorderPath), 2, 3, false, -1, false);
    SetCommandAttributes(BindLong(L".WorkRecorder.Trigger", 1497, &m_recorderTrigger, 1), 2, 3, false, -1,
                         false);
    SetCommandAttributes(BindLong(L".WorkRecorder.SubproType", 1498, &m_recorderKind, 1), 2, 3, false, -1,
                         false);
    SetCommandAttributes(AddCommand(L".WorkRecorder.Program", kRecorderProgram), 2, 3, true, -1, false);
}

void CQxPrjSrSetting::CollectState() {
    const PrjKernelApi& api = Api();
    m_thickness = api.guiGetThickSetting();
    tagGUIPackParams pack{};
    api.guiGetPlotOutSetting(&pack);
    m_plotLineWidth = PackIntSlot(pack, 0);
    m_bwPlot = pack.bFlag[0];
    wchar_t allStop = 0;
    wchar_t noStop = 0;
    api.guiGetStdBreakPointPrj(m_stdBreakPoint, allStop, noStop);
    m_errAllStop = allStop ? 1 : 0;
    m_errNoStop = noStop ? 1 : 0;
    m_safeMonBlocks = static_cast<int32_t>(api.guiSafeMon_GetBlocks());
    m_modelMemSize = api.guiGetMdlMemSize();
    pack = tagGUIPackParams{};
    api.guiGetSimSetting(1, &pack);
    m_simOptions = PackIntSlot(pack, 0);
    m_jigMargin = pack.dValue[0];
    m_rvlMargin = pack.dValue[1];
    m_rvlTolerance = pack.dValue[2];
    pack = tagGUIPackParams{};
    api.guiGetSimSetting(17, &pack);
    m_work5xClear = Bit(PackIntSlot(pack, 0), 0x40);
    m_readOnlyObjects = Bit(PackIntSlot(pack, 0), 0x10);
    pack = tagGUIPackParams{};
    api.guiGetSimSetting(22, &pack);
    m_bindReport = Bit(PackIntSlot(pack, 0), 0x1);
    m_resetReport = Bit(PackIntSlot(pack, 0), 0x2);
    m_resetLog = Bit(PackIntSlot(pack, 0), 0x4);
    pack = tagGUIPackParams{};
    api.guiGetSimSetting(24, &pack);
    m_noNormalMessages = Bit(PackIntSlot(pack, 0), 0x1);
    m_noWarnings = Bit(PackIntSlot(pack, 0), 0x2);
    pack = tagGUIPackParams{};
    api.guiGetSimSetting(6, &pack);
    for (int i = 0; i < 5; ++i)
        m_speedLevels[i] = pack.dValue[i];
    m_lastLevel = PackIntSlot(pack, 0);
    m_rapidRate = pack.dValue[5];
    m_opSkip = api.guiGetOpSkipPrj();
    m_opStop = api.guiGetOpStop() ? 1 : 0;
    m_recorderPath = api.guiGetWorkRecorderDataPath();
    QxWorkRecorderSettings recorder;
    api.guiGetWorkRecorderSetting(recorder);
    m_recorderTrigger = recorder.triggers;
    m_recorderKind = recorder.subprogramMode;
    m_recordedPrograms.assign(recorder.subprograms.begin(), recorder.subprograms.end());
    // A save of format 2 leaves out these values when they are 0: in a file that has this section, a
    // missing one is 0, not the kernel's (after the load's reset, the settings' value).
    if (IsLoading() && FormatClass() >= 2 && !Items().empty()) {
        const std::pair<int32_t, double*> dropped[] = {{88, &m_thickness},        {1446, &m_jigMargin},
                                                       {1489, &m_rvlMargin},      {1491, &m_rvlTolerance},
                                                       {1283, &m_rapidRate},      {1277, &m_speedLevels[0]},
                                                       {1278, &m_speedLevels[1]}, {1279, &m_speedLevels[2]},
                                                       {1280, &m_speedLevels[3]}, {1281, &m_speedLevels[4]}};
        for (const auto& [id, value] : dropped)
            if (std::none_of(Items().begin(), Items().end(),
                             [id = id](const auto& item) { return item && item->id == id; }))
                *value = 0;
    }
}

void CQxPrjSrSetting::ApplyState() {
    const PrjKernelApi& api = Api();
    api.guiSetThickSetting(m_thickness);
    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = m_plotLineWidth;
    pack.bFlag[0] = m_bwPlot;
    api.guiSetPlotOutSetting(&pack);
    api.guiSetStdBreakPointPrj(m_stdBreakPoint);
    api.guiSafeMon_SetBlocks(m_safeMonBlocks);
    api.guiSetMdlMemSize(m_modelMemSize);
    pack = tagGUIPackParams{};
    PackIntSlot(pack, 0) = m_simOptions;
    PackIntSlot(pack, 1) = -1;
    pack.dValue[0] = m_jigMargin;
    pack.dValue[1] = m_rvlMargin;
    pack.dValue[2] = m_rvlTolerance;
    api.guiSetSimSetting(1, &pack, true);
    pack = tagGUIPackParams{};
    PackIntSlot(pack, 0) = (m_work5xClear == 1 ? 0x40 : 0) | (m_readOnlyObjects == 1 ? 0x10 : 0);
    PackIntSlot(pack, 1) = 0x50;
    api.guiSetSimSetting(17, &pack, false);
    pack = tagGUIPackParams{};
    PackIntSlot(pack, 0) =
        (m_bindReport == 1 ? 0x1 : 0) | (m_resetReport == 1 ? 0x2 : 0) | (m_resetLog == 1 ? 0x4 : 0);
    api.guiSetSimSetting(22, &pack, false);
    pack = tagGUIPackParams{};
    PackIntSlot(pack, 0) = (m_noNormalMessages == 1 ? 0x1 : 0) | (m_noWarnings == 1 ? 0x2 : 0);
    PackIntSlot(pack, 1) = 0x3;
    api.guiSetSimSetting(24, &pack, false);
    pack = tagGUIPackParams{};
    for (int i = 0; i < 5; ++i)
        pack.dValue[i] = m_speedLevels[i];
    PackIntSlot(pack, 0) = m_lastLevel;
    pack.dValue[5] = m_rapidRate;
    pack.bFlag[0] = m_rapidRate > 1e-10 ? 1 : 0;
    api.guiSetSimSetting(6, &pack, false);
    api.guiSetOpSkipPrj(m_opSkip);
    api.guiSetOpStop(static_cast<wchar_t>(m_opStop));
    api.guiSetWorkRecorderDataPath(m_recorderPath);
    api.guiSetWorkRecorderTrigger(0, 7);
    api.guiSetWorkRecorderTrigger(m_recorderTrigger, 0);
    api.guiSetWorkRecorderSubProgram(m_recorderKind, &m_recordedPrograms);
}

int32_t CQxPrjSrSetting::GetItemCount(int32_t id) {
    if (id != kRecorderProgram) return 0;
    QxWorkRecorderSettings recorder;
    Api().guiGetWorkRecorderSetting(recorder);
    return static_cast<int32_t>(recorder.subprograms.size());
}

int32_t CQxPrjSrSetting::WriteItem(int32_t id) {
    PrjTokenList* list = CurrentTokens();
    if (id == kBatchReal) {
        if (list) WriteStringToken(*list, 0, (m_simOptions & 0x1) ? L"REALTIME" : L"BATCH");
        return 0;
    }
    if (id == kRecorderProgram) {
        if (m_nRepeat >= 0 && static_cast<size_t>(m_nRepeat) < m_recordedPrograms.size())
            ExchangeString(0, &m_recordedPrograms[static_cast<size_t>(m_nRepeat)]);
        return 0;
    }
    return -1;
}

int32_t CQxPrjSrSetting::ReadItem(int32_t id) {
    const PrjTokenList* list = CurrentTokens();
    if (id == kBatchReal) {
        if (!list) return 0;
        if (PrjTokenRead(*list, 0) == L"REALTIME")
            m_simOptions |= 0x1;
        else
            m_simOptions &= ~0x1;
        return 0;
    }
    if (id == kRecorderProgram) {
        if (list) m_recordedPrograms.push_back(PrjTokenRead(*list, 0));
        return 0;
    }
    return -1;
}

bool CQxPrjSrSetting::IsItemToWrite(int32_t id) {
    if (id != kRecorderProgram) return true;
    return m_nRepeat >= 0 && static_cast<size_t>(m_nRepeat) < m_recordedPrograms.size() &&
           !m_recordedPrograms[static_cast<size_t>(m_nRepeat)].empty();
}
