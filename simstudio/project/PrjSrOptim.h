// Optimisation section: the feed-optimisation switches and values of settings groups 10 to 16, the
// load settings and the optimised-output file; the removal-volume values of older files are carried.
#pragma once

#include "simstudio/project/PrjSerializer.h"

class CQxPrjSrOptim : public CQxPrjSerializer {
public:
    explicit CQxPrjSrOptim(const PrjKernelApi* api);

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    int32_t WriteItem(int32_t id) override;
    int32_t ReadItem(int32_t id) override;
    bool IsItemToWrite(int32_t id) override;

    static bool IsAvailable(const PrjKernelApi& api);

private:
    // Removal volume: depth, width, feed, second width, second feed, spindle speed, maximum feed.
    double m_removal[7] = {5.0, 10.0, 220.0, 100.0, 50.0, 3000.0, 1000.0};
    double m_toolMargin = 0.0;
    double m_fluteMargin = 0.0;
    double m_zRetract = 0.0;
    int16_t m_optF = 0, m_optT = 0, m_optZ = 0, m_noCallMacro = 0, m_noAutoVerify = 0, m_periodOut = 0,
            m_tapeOut = 0, m_optA = 0, m_optC = 0, m_optAirCut = 0, m_optApproach = 0, m_optM = 0,
            m_cornerRate = 0;
    int16_t m_feedMode = 0;
    int16_t m_loadPerSpin = 0, m_loadOnlyMax = 0, m_saveNcDir = 0;
    double m_maxF = 0.0, m_minF = 0.0, m_pitchF = 0.0, m_pitchFPerRev = 0.0, m_minDist = 0.0;
    double m_zAngle[6] = {};   // value slots 6-11 of group 12
    double m_corner[20] = {};  // group 13 doubles 0-19
    double m_airCut[3] = {};   // group 14 doubles 0-2
    double m_approach[3] = {}; // group 15 doubles 0-2
    double m_stockOverride = 0.0;
    double m_zAngleFeed[6] = {}; // feed slots 0-5 of group 12
    double m_defaultF = 0.0;
    std::wstring m_outputFile;
};
