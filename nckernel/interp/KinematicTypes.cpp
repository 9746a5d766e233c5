#include "nckernel/interp/KinematicTypes.h"

#include <cwchar>

// The routine number groups the rows that share one kinematic routine.
const KinematicTypeRow KinematicTypeTable[kKinematicTypeCount + 1] = {
    {L"INGERSOLL", 0, -1, 0},
    {L"GIMBLE", 1, -1, 1},
    {L"SPN_AonB", 5, 2401, 2},
    {L"SPN_AonC", 3, 2402, 3},
    {L"SPN_BonA", 4, 2403, 4},
    {L"SPN_BonC", 2, 2404, 1},
    {L"TABLE_ABC", 6, -1, 6},
    {L"TABLE_A", 7, 2405, 7},
    {L"TABLE_B", 8, 2406, 8},
    {L"TABLE_C", 9, 2407, 9},
    {L"TABLE_C_InvZ", 37, -1, 10},
    {L"TABLE_AonB", 10, 2408, 11},
    {L"TABLE_AonC", 11, 2409, 12},
    {L"TABLE_BonA", 12, 2410, 13},
    {L"TABLE_BonC", 13, 2411, 14},
    {L"TABLE_ConA", 14, 2412, 15},
    {L"TABLE_ConB", 15, 2413, 16},
    {L"TABLE_ConB43", 39, -1, 17},
    {L"SPN_A", 16, 2414, 18},
    {L"SPN_B", 17, 2415, 19},
    {L"SPN_B90", 34, -1, 20},
    {L"SPN_B90_TBL_C", 35, -1, 21},
    {L"SPN_B_M0L90_TBL_C", 36, -1, 22},
    {L"SPN_A_TBL_B", 18, 2416, 23},
    {L"SPN_A_TBL_C", 19, 2417, 24},
    {L"SPN_B_TBL_A", 20, 2418, 25},
    {L"SPN_B_TBL_C", 21, 2419, 26},
    {L"EX_SPN_B_TBL_C", 38, -1, 27},
    {L"SPN_INDEX_TBL_INDEX", 22, 2420, 14},
    {L"SPN_INDEX_TBL_A", 25, 2421, 7},
    {L"SPN_INDEX_TBL_B", 23, 2422, 8},
    {L"SPN_INDEX_TBL_C", 24, 2423, 9},
    {L"SPN_INDEX_TBL_YonC", 28, -1, 32},
    {L"SPN_UINDEX", 29, 2424, 6},
    {L"SPN_UINDEX_BonC", 29, -1, 6},
    {L"TURRET_TBL_C", 31, -1, 35},
    {L"TURRET_Bp90_TBL_C", 31, -1, 35},
    {L"TURRET_Bm90_TBL_C", 32, -1, 37},
    {L"TGR_200", 26, -1, 38},
    {L"SPN_A90_TBL_BonC", 26, -1, 38},
    {L"SPN_A90_TBL_AonC", 27, -1, 40},
    {L"IGNORE_ABC", 40, -1, 41},
    {nullptr, 0, -1, -1},
};

namespace {

ChannelKinematics g_channels[48];

} // namespace

int FindKinematicType(const wchar_t* name) {
    if (name == nullptr) return -1;
    for (int i = 0; KinematicTypeTable[i].name != nullptr; ++i)
        if (std::wcscmp(KinematicTypeTable[i].name, name) == 0) return i;
    return -1;
}

int DefaultKinematicType() {
    return 6;
}

ChannelKinematics& GetChannelKinematics(int channel) {
    return g_channels[channel >= 0 && channel < 48 ? channel : 0];
}

void ResetChannelKinematics() {
    for (ChannelKinematics& c : g_channels)
        c = ChannelKinematics{};
}
