// Axis section: rotary-axis centres, the initial-tool M code, the initial and reference positions of
// the fifteen machine axes, and the 316 work coordinates in their three layouts; older files' start
// points and 64-entry tables are converted after the load (ApplyPending).
#pragma once

#include "simstudio/project/PrjSerializer.h"

#include <array>

class CQxPrjSrAxis : public CQxPrjSerializer {
public:
    static constexpr int32_t kWorkCoordCount = 316;

    struct WorkCoordRecord {
        std::wstring name;
        std::array<double, 15> offset{};
        std::array<double, 9> offsetOld{};
        int32_t fixtureCode = 0;
        std::array<double, 9> fixtureOffset{};
        int32_t auxCode = 0;
        std::array<double, 9> auxValues{};
    };

    explicit CQxPrjSrAxis(const PrjKernelApi* api);

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    int32_t GetItemCount(int32_t id) override;
    int32_t ApplyPending() override;
    int32_t WriteItem(int32_t id) override;
    int32_t ReadItem(int32_t id) override;
    bool IsItemToWrite(int32_t id) override;
    void OnItemLoaded(int32_t id, bool ok) override;

    const WorkCoordRecord& Record(int32_t index) const { return m_records[static_cast<size_t>(index)]; }
    int32_t GroupMarks() const { return m_nGroupMarks; }

    static bool IsAvailable(const PrjKernelApi& api);

private:
    void ReadOldKeyword(int32_t id);
    WorkCoordRecord* Current();

    std::array<double, 9> m_centers{};
    int32_t m_initialToolFromM = 0;
    std::array<std::array<double, 5>, 15> m_axisPositions{};
    qxpos m_oldToolPos{0.0, 0.0, 0.0};
    qxpos m_oldToolUvw{0.0, 0.0, 0.0};
    std::array<qxpos, 4> m_oldReference{};
    std::array<double, 9> m_centerDiff{};
    int32_t m_nGroupMarks = 0;
    std::array<WorkCoordRecord, kWorkCoordCount> m_records;
    int32_t m_nCurWorkCoord = 0;
};
