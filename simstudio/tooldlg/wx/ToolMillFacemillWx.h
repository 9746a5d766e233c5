// The face mill's windows: the tip and shank dialogs over the logic of ToolMillFacemillPrim and the
// face-mill page of the milling tool dialog over ToolMillFacemillParamModel. Include only from files
// built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolMillFacemillParam.h"
#include "simstudio/tooldlg/ToolMillFacemillPrim.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQxImageList;
class CQxListCellEvent;
class CQxListCtrlEx;
class CQxListNotifyEvent;
class wxStaticBitmap;

// What the tip and shank dialogs share: the value list, the picture, the type buttons and OK.
class CToolFacemillPrimDlg : public CQxDialog, public WxToolView<ToolFacemillPrimWindow> {
public:
    ~CToolFacemillPrimDlg() override;

    CQxListCtrlEx* List() const { return m_list; }
    // The image the picture shows, -1 before any.
    int Picture() const { return m_picture; }
    // Shows the error box; tests put their own here.
    std::function<void(const std::wstring& text, int helpId)> showError;
    // OK pressed: the dialog ends with OK when its logic allows.
    void OnOkButton();

    // Type buttons are toggle buttons.
    bool IsChecked(int id) const override;
    void SetCheck(int id, bool on) override;

    void SetCaption(const std::wstring& text) override { SetTitle(text); }
    void ShowPicture(int image) override;
    void SetRowCount(int rows) override;
    void ShowErrorAtOk(std::uint32_t stringId, int helpId) override;

protected:
    CToolFacemillPrimDlg(int templateId, wxWindow* parent);
    // Lays out the type buttons (images of the strip), the picture, the list and, with typeEdit, the
    // label 1004 and edit 1022; the model is the derived dialog's.
    void Build(const int* buttons, const int* images, int buttonCount, int buttonStrip, int stripImages,
               int pictureId, int listId, bool typeEdit, ToolFacemillPrimModel& model);
    // The picture's images; null when the program has no such bitmap.
    std::unique_ptr<CQxImageList> m_pictures;

private:
    void OnCellInfo(CQxListCellEvent& event);
    void OnBeginEdit(CQxListNotifyEvent& event);
    void OnEndEdit(CQxListNotifyEvent& event);

    ToolFacemillPrimModel* m_model = nullptr;
    CQxListCtrlEx* m_list = nullptr;
    wxStaticBitmap* m_pictureWnd = nullptr;
    std::unique_ptr<CQxImageList> m_buttonImages;
    int m_picture = -1;
};

class CToolMillFacemillTipPrim : public CToolFacemillPrimDlg {
public:
    // values: the tip's values, or null for none.
    CToolMillFacemillTipPrim(wxWindow* parent, ToolFacemillCalls& kernel, int decimals, std::function<bool()> idle,
                             long type, const std::vector<double>* values, double fillet, double angle);

    void SelectType(long type) { m_model.SelectType(type); }
    void GetResult(long& type, std::vector<double>& values, double& fillet, double& angle) const {
        m_model.GetResult(type, values, fillet, angle);
    }
    ToolMillFacemillTipModel& Model() { return m_model; }

private:
    ToolMillFacemillTipModel m_model;
};

class CToolMillFacemillShankPrim : public CToolFacemillPrimDlg {
public:
    CToolMillFacemillShankPrim(wxWindow* parent, ToolFacemillCalls& kernel, int decimals,
                               std::function<bool()> idle, long type, const std::vector<double>* values);

    void SelectType(long type) { m_model.SelectType(type); }
    void GetResult(long& type, std::vector<double>& values) const { m_model.GetResult(type, values); }
    ToolMillFacemillShankModel& Model() { return m_model; }

private:
    ToolMillFacemillShankModel m_model;
};

// The face-mill page of the milling tool dialog.
class CToolMillParamUdefEx : public WxToolPage<ToolMillFacemillParamWindow> {
public:
    CToolMillParamUdefEx(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, ToolFacemillCalls& lists,
                         const CToolCatalog& catalog, int decimals);
    ToolMillFacemillParamModel& Model() { return m_model; }
    void ShowValues() { m_model.ShowValues(); }
    int Picture() const { return m_picture; }
    // Runs a tip or shank dialog modally: its result code. Tests put their own here.
    std::function<int(CToolFacemillPrimDlg& dialog)> runDialog;

    bool CreateWindow() override;
    void ShowKindPicture(int cell) override;
    bool RunTipDialog(FacemillTip& tip) override;
    bool RunShankDialog(FacemillShank& shank) override;

private:
    int RunModal(CToolFacemillPrimDlg& dialog);

    ToolMillFacemillParamModel m_model;
    ToolFacemillCalls& m_lists;
    int m_decimals;
    std::unique_ptr<CQxImageList> m_pictures;
    wxStaticBitmap* m_pictureWnd = nullptr;
    int m_picture = -1;
};
