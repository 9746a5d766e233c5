// The modeless three-view placement dialog and its modal base-circle dialog, children of the DXF
// display window. Include only from files built with the toolkit.
#pragma once

#include "simstudio/analysis/Dxf3ViewModel.h"
#include "simstudio/uikit/wx/QxDialog.h"

class CDxfDisplay;
class CQxListCtrlEx;
class CQxEdit;
class wxButton;
class wxChoice;
class wxStaticText;

class CDxfDisplay3View : public CQxDialog {
public:
    static constexpr int kTemplateId = 504;
    static constexpr int kBaseCircle = 1990, kCaption = 1055, kList = 1980;
    explicit CDxfDisplay3View(CDxfDisplay* parent);
    ~CDxfDisplay3View() override;

    Dxf3ViewModel& Model() { return m_model; }
    CQxListCtrlEx* List() const { return m_pList; }
    void Refresh3View();
    // A plane command on the selected rows (the program offers them through the list's keys and
    // the base-circle button; the dialog has no context menu).
    void OnPlaneCommand(int id);
    void RunBaseCircle();
    // OK takes the placements over; both end the dialog.
    void OnOk();
    void OnCancel();

private:
    class Host : public Dxf3ViewHost {
    public:
        explicit Host(CDxfDisplay3View& dialog) : m_dialog(dialog) {}
        void RedrawViews() override;
        void RepaintViewWindows() override;
        bool SelectWorkCoordinate(DxfPoint& offset, DxfPoint& rotation) override;
        std::uint32_t RunningJobWord() const override;
        std::uint32_t InteractionModeWord() const override;
        long CommandLineRunMode() const override;
        void MessageBox(std::uint32_t id) override;
        void ShowMessageDialog() override;
        void ViewNormal(int layer) override;

    private:
        CDxfDisplay3View& m_dialog;
    };
    void EditCell(long row, long column);
    void SizeColumns();
    void End();

    CDxfDisplay* m_owner;
    Host m_host;
    Dxf3ViewModel m_model;
    wxButton* m_pBaseCircle = nullptr;
    wxStaticText* m_pCaption = nullptr;
    CQxListCtrlEx* m_pList = nullptr;
    bool m_ended = false;
};

class CDxfBaseCircle : public CQxDialog {
public:
    static constexpr int kTemplateId = 501;
    CDxfBaseCircle(wxWindow* parent, DxfDisplayCalls& kernel, Dxf3ViewHost& host, int decimals);
    DxfBaseCircleModel& Model() { return m_model; }
    wxChoice* LayerChoice() const { return m_pLayer; }
    CQxEdit* DiameterEdit() const { return m_pDiameter; }
    CQxEdit* ColourEdit() const { return m_pColour; }
    // OK: true when the dialog ended with OK.
    bool TryOk();

private:
    DxfBaseCircleModel m_model;
    wxChoice* m_pLayer = nullptr;
    CQxEdit* m_pDiameter = nullptr;
    CQxEdit* m_pColour = nullptr;
};
