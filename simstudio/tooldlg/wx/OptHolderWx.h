// The holder optimisation dialog and its report item selection as windows over the logic of
// OptHolderModel. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/wx/ReportDialogEnv.h"
#include "simstudio/tooldlg/OptHolderModel.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CQxFilePathEdit;
class CQxImageList;
class CQxPreview;
class CSelectItem;
class wxListCtrl;

// What the holder optimisation dialogs take from the program. The opener fills one.
struct OptHolderDialogEnv {
    OptHolderCalls* kernel = nullptr;
    const CToolCatalog* catalog = nullptr;
    // The decimals of the application's number format.
    int decimals = 4;
    // The second image set of the program's bitmaps.
    bool imageVariant = false;
    std::function<void()> showMessages;
    // The report dialog of the optimisation report (kind 3).
    ReportDialogEnv report;
    // Replacements of the modal steps, for callers that run the dialog without a user: the
    // information box, the open-file dialog, the report selection (true on OK) and the report.
    std::function<void(const std::wstring&)> inform;
    std::function<std::optional<std::wstring>()> chooseDataFile;
    std::function<bool()> selectReport;
    std::function<void()> runReport;
};

class COptHolderSelect : public CQxDialog, public WxToolView<OptHolderSelectView> {
public:
    static constexpr int kTemplateId = 647;

    COptHolderSelect(wxWindow* parent, OptHolderCalls& kernel);
    int DoModal();
    bool OnInitDialog();
    OptHolderSelectModel& Model() { return m_model; }
    CSelectItem* ItemSelection() const { return m_pSelect; }

    // OptHolderSelectView
    void SetCaption(const std::wstring& text) override { SetTitle(wxString(text)); }
    bool CreateItemSelector() override;
    void SetSelectorItems(const tagGUIPackParams& pack) override;
    bool ReadSelectorItems(tagGUIPackParams& pack) const override;
    void EndDialog(int result) override;

private:
    OptHolderSelectModel m_model;
    CSelectItem* m_pSelect = nullptr;
};

class COptHolder : public CQxDialog, public WxToolView<OptHolderView> {
public:
    static constexpr int kTemplateId = 564;

    COptHolder(wxWindow* parent, const OptHolderDialogEnv& env);
    ~COptHolder() override;
    int DoModal();
    // Builds the controls and runs the logic's initialisation.
    bool OnInitDialog();
    OptHolderModel& Model() { return m_model; }
    wxListCtrl* ToolList() const { return m_pList; }
    CQxPreview* Preview(int column) const { return m_previews[static_cast<std::size_t>(column)]; }

    // OptHolderView
    void SetCaption(const std::wstring& text) override { SetTitle(wxString(text)); }
    void ClearRows() override;
    void AddRow(const OptHolderRow& row) override;
    int RowCount() const override;
    std::optional<long> FirstSelectedRowData() const override;
    void SelectRow(int row) override;
    bool InitPreview(int column) override;
    int PreviewIndex(int column) const override;
    void FitPreview(int column) override;
    void SetPreviewRedraw(int column, bool on) override;
    void SetPathText(const std::wstring& path) override;
    std::optional<std::wstring> ChooseDataFile() override;
    bool RunReportSelect() override;
    void RunReport() override;
    void ShowMessageDialog() override;
    void ShowInformation(const std::wstring& text) override;
    void EndDialog(int result) override;

private:
    void BindEvents();

    OptHolderDialogEnv m_env;
    OptHolderModel m_model;
    wxListCtrl* m_pList = nullptr;
    std::unique_ptr<CQxImageList> m_pToolImages;
    std::array<CQxPreview*, 3> m_previews{};
    std::array<bool, 3> m_frozen{};
    CQxFilePathEdit* m_pPath = nullptr;
    bool m_selecting = false;
    bool m_initialised = false;
};

// The main frame's holder optimisation command: the dialog, modal, over the program's services.
void RunOptHolderDialog(wxWindow* parent, const OptHolderDialogEnv& env);
