// Setting section: the simulation switches of settings group 1 and the groups beside it (messages,
// logs, project word, animation speed), plot, break point, safe monitor, model memory, optional
// skip and stop, and the work recorder; values of older files that the kernel no longer has are
// carried.
#pragma once

#include "simstudio/project/PrjSerializer.h"

#include <vector>

class CQxPrjSrSetting : public CQxPrjSerializer {
public:
    explicit CQxPrjSrSetting(const PrjKernelApi* api) : CQxPrjSerializer(api) {}

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    int32_t GetItemCount(int32_t id) override;
    int32_t WriteItem(int32_t id) override;
    int32_t ReadItem(int32_t id) override;
    bool IsItemToWrite(int32_t id) override;

    static bool IsAvailable(const PrjKernelApi& api);

private:
    void BindShort(const wchar_t* keyword, int32_t id, int16_t* target, int32_t lo, int32_t hi);
    void BindDoubleIn(const wchar_t* keyword, int32_t id, double* target, int32_t lo, int32_t hi);
    void BindBit(const wchar_t* keyword, int32_t id, int32_t mask, int32_t lo = 1, int32_t hi = 3);

    // Carried values of older files.
    int16_t m_mofRetain = 0;
    int16_t m_showWorkCollision = 0;
    int16_t m_waitStop = 0;
    int32_t m_rotateSpecAngle = 0;
    double m_defaultSpeed = 0.0;
    double m_rotateShowAngle = 10.0;
    double m_plotScale = 0.0;
    double m_machinePoint[3] = {};
    double m_workDiff[3] = {};
    // Kernel values.
    double m_thickness = 0.0;
    int32_t m_plotLineWidth = 0;
    int32_t m_safeMonBlocks = 0;
    int32_t m_modelMemSize = 0;
    int32_t m_stdBreakPoint = 0;
    int32_t m_simOptions = 0;
    int16_t m_bwPlot = 0;
    int16_t m_errAllStop = 0;
    int16_t m_errNoStop = 0;
    int16_t m_work5xClear = 0;
    int16_t m_readOnlyObjects = 0;
    int16_t m_bindReport = 0;
    int16_t m_resetReport = 0;
    int16_t m_resetLog = 0;
    int16_t m_noWarnings = 0;
    int16_t m_noNormalMessages = 0;
    double m_speedLevels[5] = {};
    int32_t m_lastLevel = 0;
    double m_rapidRate = 0.0;
    double m_jigMargin = 0.0;
    double m_rvlMargin = 0.0;
    double m_rvlTolerance = 0.0;
    int32_t m_opSkip = 0;
    int16_t m_opStop = 0;
    std::wstring m_recorderPath;
    int32_t m_recorderTrigger = 0;
    int32_t m_recorderKind = 0;
    std::vector<std::wstring> m_recordedPrograms;
};
