// The process settings sheet and the work-coordinate list window over a recording kernel.
#include "SettingsPageFixture.h"

#include "simstudio/settings/ProcessCalls.h"
#include "simstudio/settings/wx/ProcessCoord.h"
#include "simstudio/settings/wx/ProcessSettingPropSheet.h"
#include "simstudio/tooldlg/wx/TextImportWx.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

namespace {

wxString ProcessText(int id) {
    const std::string_view text = simstudiores::LoadString(static_cast<std::uint32_t>(id));
    return wxString::FromUTF8(text.data(), text.size());
}

// One channel with X, Y, Z; work coordinates 1-3; axes X and a rotary C; nine centres.
class WndProcessKernel : public ProcessCalls {
public:
    std::map<long, std::vector<double>> written;
    std::map<long, std::vector<double>> posWritten;
    std::vector<double> centresWritten;
    std::vector<long> toolWritten;

    long guiGetChCount() override { return 1; }
    long guiGetAllAxisCnt() override { return 2; }
    long guiGetAxisPosSetting(long axis, tagGUIPackParams* pack) override {
        if (axis > 1) return -1;
        pack->bFlag[0] = axis == 0 ? u'X' : u'C';
        pack->bFlag[1] = axis == 0 ? 0 : 1;
        pack->dValue[0] = 10.0 * (axis + 1);
        return 0;
    }
    long guiSetAxisPosSetting(long axis, tagGUIPackParams* pack) override {
        posWritten[axis] = std::vector<double>(pack->dValue, pack->dValue + 5);
        return 0;
    }
    long guiGetInitialToolFromM() override { return 1; }
    void guiSetInitialToolFromM(long code) override { toolWritten.push_back(code); }
    void guiGetAxisCenter(tagGUIPackParams* pack) override {
        for (int k = 0; k < 9; ++k) pack->dValue[k] = k + 0.33333;
    }
    void guiSetAxisCenter(tagGUIPackParams* pack) override { centresWritten.assign(pack->dValue, pack->dValue + 9); }
    long guiGetNextCoord(long, long index) override { return index < 3 ? index + 1 : -1; }
    long guiGetAxisCnt(long) override { return 3; }
    long guiGetAddrname(long, long k, long* kind, wchar_t* letter, long* type, wchar_t* additional) override {
        *kind = 110 + k;
        *letter = static_cast<wchar_t>(L'X' + k);
        *type = 56 + k;
        *additional = 0;
        return 0;
    }
    long guiGetWorkCoordData(long, long index, tagGUIPackParams* pack) override {
        const std::u16string name = u"G5" + std::u16string(1, static_cast<char16_t>(u'3' + index));
        for (size_t i = 0; i <= name.size(); ++i) pack->szText[0][i] = i < name.size() ? name[i] : 0;
        for (int j = 0; j < 3; ++j) pack->dValue[j] = index * 10.0 + j;
        return 0;
    }
    long guiSetWorkCoordData(long, long index, tagGUIPackParams* pack) override {
        written[index] = std::vector<double>(pack->dValue, pack->dValue + 3);
        return 0;
    }
};

class ProcessWndFixture : public SettingsPageFixture {
protected:
    void TearDown() override {
        if (sheet) sheet->Destroy();
        SettingsPageFixture::TearDown();
    }
    WndProcessKernel kernel;
    CProcessSettingPropSheet* sheet = nullptr;
};

} // namespace

TEST_F(ProcessWndFixture, SheetHoldsItsThreePagesAndWritesThemBackAtOk) {
    long calculatorNumber = -1;
    ProcessCalculator calculator = [&](wxWindow*, long, long number, const std::array<double, 3>&, long& chosen,
                                       std::array<double, 6>& result) {
        calculatorNumber = number;
        chosen = 3;
        result = {1.5, 2.5, 3.5, 0, 0, 0};
        return true;
    };
    sheet = new CProcessSettingPropSheet(334, frame, kernel, 3, 0, calculator);
    sheet->InitDialog();
    EXPECT_EQ(sheet->GetTitle(), ProcessText(20320));
    wxTreeCtrl* tree = sheet->GetNavigationTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId category = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(category.IsOk());
    EXPECT_EQ(tree->GetItemText(category), ProcessText(20320));
    EXPECT_EQ(tree->GetChildrenCount(category, false), 3u);

    CProcessAxisSetting& axes = sheet->AxisPage();
    axes.OnInitPage();
    EXPECT_EQ(axes.Model().CellText(0, 0), L"X (1)");
    CProcessCoordSetting& coords = sheet->CoordPage();
    coords.OnInitPage();
    ASSERT_NE(coords.List(0), nullptr);
    EXPECT_EQ(coords.List(1), nullptr);
    EXPECT_EQ(coords.List(0)->List()->GetItemCount(), 3);
    EXPECT_EQ(coords.List(0)->Model().CellText(1, 1), L"20.000");
    coords.List(0)->List()->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    coords.List(0)->SelectRow(1);
    coords.RunCalculator();
    EXPECT_EQ(calculatorNumber, 2);
    EXPECT_EQ(coords.List(0)->Model().CellText(2, 1), L"1.500");
    CProcessTableSetting& table = sheet->TablePage();
    table.OnInitPage();
    EXPECT_FALSE(table.Edit(0)->IsEnabled());
    EXPECT_EQ(table.Edit(8)->GetValue(), "8.333");

    axes.OnOK();
    coords.OnOK();
    table.OnOK();
    EXPECT_EQ(kernel.posWritten[0][0], 10.0);
    EXPECT_EQ(kernel.toolWritten, std::vector<long>{1});
    ASSERT_EQ(kernel.written.size(), 3u);
    EXPECT_EQ(kernel.written[3], (std::vector<double>{1.5, 2.5, 3.5}));
    ASSERT_EQ(kernel.centresWritten.size(), 9u);
    EXPECT_EQ(kernel.centresWritten[8], 8.333); // the shown, rounded value
    EXPECT_EQ(sheet->GetActivePageId(), 334); // the page it was opened on is the one shown
}

TEST_F(ProcessWndFixture, ListCommandsChangeSelectedRowsAndTellTheOwner) {
    auto* list = new CProcessCoord(frame, kernel, 0, false, 2);
    std::vector<bool> notices;
    list->onNotify = [&](bool changed) { notices.push_back(changed); };
    list->SetSize(400, 200);
    EXPECT_EQ(list->List()->GetColumnWidth(1), 105);
    EXPECT_EQ(list->List()->GetColumnWidth(0), 81);
    list->SelectRow(0);
    list->RunCommand(33201); // copy row 0
    list->List()->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    for (int r : {1, 2}) list->SelectRow(r);
    notices.clear();
    list->RunCommand(33202);
    EXPECT_EQ(notices, std::vector<bool>{true});
    EXPECT_EQ(list->Model().CellText(2, 3), L"12.00");
    list->RunCommand(33020);
    EXPECT_EQ(list->Model().CellText(1, 1), L"0.00");
    EXPECT_EQ(list->Model().CellText(0, 1), L"10.00");

    // The work-position command puts the chosen point into the X, Y, Z columns of the selected rows.
    // It lists the kernel's stocks unless the owner handed the page stocks of its own.
    wxString prompt;
    std::optional<std::vector<QxWorkPoint>> listed;
    SetQxWorkPosSelect(
        [&](wxWindow*, const wxString& label, qxpos& p, const std::vector<QxWorkPoint>* points) {
            prompt = label;
            listed = points ? std::optional<std::vector<QxWorkPoint>>(*points) : std::nullopt;
            p = qxpos{7, 8, 9};
            return true;
        });
    notices.clear();
    list->RunCommand(33245);
    EXPECT_EQ(prompt, "G55 G56 ");
    EXPECT_FALSE(listed.has_value()) << "the kernel's stocks";
    EXPECT_EQ(list->Model().CellText(2, 2), L"8.00");
    EXPECT_EQ(notices, std::vector<bool>{true});
    list->SetWorkPoints({QxWorkPoint{qxpos{1, 2, 3}, qxpos{1, 2, 13}, qxpos{1, 2, 3}, L"Plate"}});
    list->RunCommand(33245);
    SetQxWorkPosSelect(nullptr);
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].name, L"Plate");
    EXPECT_EQ((*listed)[0].top.z, 13);

    auto* readOnly = new CProcessCoord(frame, kernel, 0, true, 2);
    const LISTEXCELLINFO* info = readOnly->List()->GetCellInfo(0, 1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->strText, L"10.00");
    EXPECT_EQ(info->nKind, LISTEX_CELL_NONE);
    EXPECT_FALSE(readOnly->List()->BeginEditCell(0, 1, 0));
}

namespace {

// A manager with one comma-separated work-coordinate format, installed for the test's duration.
class CoordImportFixture : public ProcessWndFixture {
protected:
    void SetUp() override {
        ProcessWndFixture::SetUp();
        if (IsSkipped()) return;
        manager.BuildTables();
        TextInputFormat f;
        f.name = L"coords";
        f.delimiter = 1;
        f.items = {{text_import::kCoordNumber, {}}, {text_import::kFirstAxis, {}}, {text_import::kFirstAxis + 2, {}}};
        if (withFormat) manager.AddFormat(text_import::kCoordData, f);
        g_pTextInputManager = &manager;
        file = std::filesystem::temp_directory_path() / ("coordimport_" + std::to_string(getpid()) + ".csv");
        std::ofstream(file) << "1,5.5,7\n9,1,1\n,3,3\n";
        SetTextImportRunner([this](int kind, CTextInput& parser, wxWindow*) {
            kinds.push_back(kind);
            return parser.ReadFile(file.wstring(), manager.Formats(kind).front());
        });
    }
    void TearDown() override {
        SetTextImportRunner(nullptr);
        g_pTextInputManager = nullptr;
        std::filesystem::remove(file);
        ProcessWndFixture::TearDown();
    }
    bool withFormat = true;
    CTextInputManager manager;
    std::filesystem::path file;
    std::vector<int> kinds;
};

} // namespace

TEST_F(CoordImportFixture, ImportButtonReadsRowsIntoTheCurrentTabsList) {
    sheet = new CProcessSettingPropSheet(333, frame, kernel, 3, 0, ProcessCalculator());
    CProcessCoordSetting& coords = sheet->CoordPage();
    coords.OnInitPage();
    auto* button = dynamic_cast<wxButton*>(coords.FindWindow(2528));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsEnabled());
    std::vector<bool> notices;
    coords.List(0)->onNotify = [&](bool changed) { notices.push_back(changed); };
    wxCommandEvent press(wxEVT_BUTTON, 2528);
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(kinds, std::vector<int>{1});
    // Row 1 takes X and Z; row 9 lies beyond the list and the row without a number is skipped.
    EXPECT_EQ(coords.List(0)->Model().CellText(1, 1), L"5.500");
    EXPECT_EQ(coords.List(0)->Model().CellText(1, 2), L"21.000");
    EXPECT_EQ(coords.List(0)->Model().CellText(1, 3), L"7.000");
    EXPECT_EQ(coords.List(0)->Model().CellText(0, 1), L"10.000");
    EXPECT_EQ(notices, std::vector<bool>{true});
    // Nothing reaches the kernel before the sheet's OK.
    EXPECT_TRUE(kernel.written.empty());
    coords.OnOK();
    EXPECT_EQ(kernel.written[2], (std::vector<double>{5.5, 21.0, 7.0}));
}

class CoordImportNoFormat : public CoordImportFixture {
protected:
    void SetUp() override {
        withFormat = false;
        CoordImportFixture::SetUp();
    }
};

TEST_F(CoordImportNoFormat, ImportButtonIsGreyWithoutACoordinateFormat) {
    sheet = new CProcessSettingPropSheet(333, frame, kernel, 3, 0, ProcessCalculator());
    CProcessCoordSetting& coords = sheet->CoordPage();
    coords.OnInitPage();
    auto* button = dynamic_cast<wxButton*>(coords.FindWindow(2528));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsEnabled());
}
