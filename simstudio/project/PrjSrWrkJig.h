// Work and jig section: the works, jigs and chucks as group lines with their sub-lines, the four
// work set-up entries, the master-model and work-file lists, and the single-work keywords of the
// oldest files.
#pragma once

#include "nckernel/WrkJigInterface.h"
#include "simstudio/project/PrjSerializer.h"

#include <array>

class CQxPrjSrWrkJig : public CQxPrjSerializer {
public:
    struct WorkSetupEntry {
        int32_t kind = 0; // -1 none in the kernel, 0 machine zero, 1 specified point, 2 work-set point
        qxpos position{0.0, 0.0, 0.0};
    };

    explicit CQxPrjSrWrkJig(const PrjKernelApi* api);

    void RegisterItems() override;
    void CollectState() override;
    void ApplyState() override;
    int32_t GetItemCount(int32_t id) override;
    int32_t QueryRecord(int32_t kind, void* record) override;
    int32_t WriteItem(int32_t id) override;
    int32_t ReadItem(int32_t id) override;
    bool IsItemToWrite(int32_t id) override;

    // The first record of the kind's array with that id (kindId 1424/1447 works, 1425 jigs, 1426 chucks).
    tagWrkJigInterface* FindRecord(int32_t kindId, int32_t itemId);
    // The first free record of the kind's array, given the id and the kernel's defaults; null when full.
    tagWrkJigInterface* AddDefaultRecord(int32_t kindId, int32_t itemId);

    static bool IsAvailable(const PrjKernelApi& api);

private:
    int32_t ExchangeRecordItem(int32_t id);
    int32_t ExchangeOldItem(int32_t id);
    int32_t ExchangeGroupLine(int32_t id);
    // The record keeps points as three doubles and flags unsigned; the file's tokens are the same.
    void ExchangeTriple(double (&v)[3]);
    void ExchangeFlag(uint16_t* v);
    // The record at list position `position` of the kind's array, or null.
    tagWrkJigInterface* RecordAt(int32_t kindId, int32_t position);
    tagWrkJigInterface* ArrayOf(int32_t kindId, size_t& size);
    // Whether a collected work, jig or chuck lies in set-up `entry`.
    bool HoldsItems(int32_t entry) const;
    void ClearRecords();

    std::array<WorkSetupEntry, 4> m_setups{};
    std::array<tagWrkJigInterface, 8> m_works{};
    std::array<tagWrkJigInterface, 32> m_jigs{};
    std::array<tagWrkJigInterface, 8> m_chucks{};
    int32_t m_nOldWorkForm = 8451;
    double m_dOldWidth = 100.0;
    double m_dOldDepth = 100.0;
    double m_dOldHeight = 100.0;
    double m_dOldDia = 100.0;
    double m_dOldLength = 100.0;
    int32_t m_nOldDefCount = 4;
    int32_t m_nOldParamCount = 16;
    std::array<std::wstring, 8> m_strWorkFiles;
    std::array<std::wstring, 8> m_strMasterFiles;
    tagWrkJigInterface* m_pCurRecord = nullptr;
    int16_t m_bMasterModel = 0;
    int16_t m_bLastModelOpen = 0;
    bool m_bOldStlRead = false;
    bool m_bWorkRead = false;
};
