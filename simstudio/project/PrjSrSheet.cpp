#include "simstudio/project/PrjSrSheet.h"

#include "simstudio/project/PrjKernelApi.h"

#include <sstream>

namespace {
constexpr int32_t kStandardItem = 1290;
constexpr int32_t kCustomItem = 1291;
constexpr int32_t kFeedType = 1298;
constexpr int32_t kToolChange = 1299;
} // namespace

bool CQxPrjSrSheet::IsAvailable(const PrjKernelApi& api) {
    return api.guiGetReportItemSetting && api.guiSetReportItemSetting;
}

bool CQxPrjSrSheet::IsCustom() const {
    return Api().processSheetCustom;
}

void CQxPrjSrSheet::RegisterItems() {
    const bool custom = IsCustom();
    AddCommand(custom ? L".ProcessSheetEx.Item" : L".ProcessSheet.Item",
               custom ? kCustomItem : kStandardItem);
    BindOnOffBit(L".ProcessSheetOption.dhvalue_noprint", 1292, &m_sheetOptions, 0x1);
    SetCommandAttributes(AddCommand(L".ProcessSheetOption.fvalue_lastspec", 1293), 1, 2, false, -1, false);
    Bind(1293, TargetInfo{&m_lastSpecifiedF, 5, 1, 1, 0, 0});
    BindOnOffBit(L".ProcessSheetOption.dia_with_rad", 1294, &m_sheetOptions, 0x8);
    BindOnOffBit(L".ProcessSheetOption.dia_with_taper", 1295, &m_sheetOptions, 0x10);
    BindOnOffBit(L".ProcessSheetOption.OutputTimesByD", 1296, &m_sheetOptions, 0x2);
    BindOnOffBit(L".ProcessSheetOption.OutputTimesUntilFirstTool", 1297, &m_sheetOptions, 0x4);
    AddCommand(L".ProcessSheetOption.feed_type", kFeedType);
    if (custom) {
        BindOnOffBit(L".ProcessSheetOption.mchstop", 1300, &m_sheetOptions, 0x80);
        BindOnOffBit(L".ProcessSheetOption.optstop", 1301, &m_sheetOptions, 0x100);
        AddCommand(L".ProcessSheetOption.prstoolchange", kToolChange);
    }
    BindOnOffBit(L".ProcessSheetOption.MachineStop", 1302, &m_sheetOptions, 0x200);
}

void CQxPrjSrSheet::CollectState() {
    wchar_t text[260] = {};
    int32_t options = 0;
    Api().guiGetReportItemSetting(text, &options);
    text[259] = L'\0';
    m_sheetOptions = options;
    std::wistringstream words{std::wstring(text)};
    std::wstring first;
    std::wstring second;
    if (words >> first >> second) {
        std::wstring* selection = IsCustom() ? m_custom : m_standard;
        selection[0] = first;
        selection[1] = second;
    }
}

void CQxPrjSrSheet::ApplyState() {
    const std::wstring* selection = IsCustom() ? m_custom : m_standard;
    Api().guiSetReportItemSetting(selection[0].c_str(), selection[1].c_str(), m_sheetOptions);
}

int32_t CQxPrjSrSheet::WriteItem(int32_t id) {
    PrjTokenList* list = CurrentTokens();
    if (!list) return 0;
    switch (id) {
    case kStandardItem:
    case kCustomItem: {
        const std::wstring* selection = id == kCustomItem ? m_custom : m_standard;
        WriteStringToken(*list, 0, selection[0]);
        WriteStringToken(*list, 1, selection[1]);
        return 0;
    }
    case kFeedType:
        WriteUShortToken(*list, (m_sheetOptions & 0x20) ? 1 : 0);
        return 0;
    case kToolChange:
        WriteUShortToken(*list, (m_sheetOptions & 0x40) ? 0 : 1);
        return 0;
    default:
        return -1;
    }
}

int32_t CQxPrjSrSheet::ReadItem(int32_t id) {
    PrjTokenList* list = CurrentTokens();
    if (!list) return 0;
    switch (id) {
    case kStandardItem:
    case kCustomItem: {
        std::wstring* selection = id == kCustomItem ? m_custom : m_standard;
        selection[0] = PrjTokenRead(*list, 0);
        selection[1] = PrjTokenRead(*list, 1);
        return 0;
    }
    case kFeedType:
        if (ReadLongToken(*list, 0) == 1)
            m_sheetOptions |= 0x20;
        else
            m_sheetOptions &= ~0x20;
        return 0;
    case kToolChange:
        if (IsCustom() && ReadLongToken(*list, 0) == 1)
            m_sheetOptions &= ~0x40;
        else
            m_sheetOptions |= 0x40;
        return 0;
    default:
        return -1;
    }
}
