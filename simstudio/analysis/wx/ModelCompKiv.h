// The modeless model comparison window of the Kiv and Vorn editions and the key and mouse binding
// whose rubber band defines its comparison area while it is open. Include only from files built
// with the toolkit.
#pragma once

#include "simstudio/analysis/ModelCompKivModel.h"
#include "simstudio/analysis/wx/ModelCompWxControls.h"
#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <functional>
#include <memory>

class CQxImageList;
class CQxListCtrlEx;
class CQxListCellEvent;
class CQxListNotifyEvent;
class CQxPointMenuButton;
class wxChoice;
class wxMouseEvent;

// The program's binding with one change: while the area pick is on, a rubber band is reported to the
// comparison window (the view index) instead of zooming the view.
class CModelCompKeyMouseBind : public CKeyMouseBind {
public:
    // Starts from the program's binding and takes the default tables.
    CModelCompKeyMouseBind(const CKeyMouseBind& base, std::function<void(long view)> onRubberBand);
    int AreaZoom(int x, int y) override;
    int m_nAreaPick = 0;

private:
    std::function<void(long)> m_onRubberBand;
};

// What the main frame gives the window besides the env.
struct ModelCompKivHost {
    ModelCompCalls* kernel = nullptr;
    // The frame's comparison job (no owner window); false when none started.
    std::function<bool()> startComparison;
    std::function<void()> setAllViewsShaded;
    // The application's current binding, and the exchange of it (the previous one comes back).
    std::function<CQxKeyMouseBind*()> currentBinding;
    std::function<void(CQxKeyMouseBind*)> setBinding;
    // The window is gone: the frame forgets it and clears its interaction-mode bit.
    std::function<void()> forget;
};

class CModelCompKiv : public CQxDialog, public ModelCompWxView<ModelCompKivView> {
public:
    CModelCompKiv(wxWindow* ownerFrame, const ModelCompEnv& env, const ModelCompKivHost& host);
    ~CModelCompKiv() override;
    // The modeless window of template 592 with the owner frame as parent.
    bool Create();
    bool OnInitDialog();
    // Called by the frame once the comparison job has ended.
    void OnCompareDone();
    void OnCancel();
    ModelCompKivModel& Model() { return m_model; }
    CModelCompKeyMouseBind* OwnBinding() const { return m_pOwnBinding.get(); }

    // ModelCompKivView
    void FillTargets(const std::vector<std::pair<std::wstring, long>>& entries) override;
    void RedrawBandLists() override;
    void SetAllViewsShaded() override;
    std::optional<std::wstring> ChooseDesignFile(const std::wstring& start) override;
    bool StartComparison() override;
    void SetAreaPick(bool on) override;
    std::uint32_t RunningJobWord() const override;
    std::uint32_t InteractionModeWord() const override;
    bool BatchMode() const override;

private:
    void BuildControls();
    // What the window's end does once: binding back, the frame told, the kernel's data freed.
    void Retire();
    void OnBandCellInfo(CQxListCellEvent& event);
    void OnBandClick(CQxListNotifyEvent& event);
    void OnBandEndEdit(CQxListNotifyEvent& event);
    std::optional<ModelCompPoint> Resolve(CQxPointMenuButton* button);
    ModelCompKivModel::Side SideOf(const CQxListCtrlEx* list) const;

    wxWindow* m_pOwner;
    ModelCompKivHost m_host;
    ModelCompKivModel m_model;
    std::unique_ptr<CModelCompKeyMouseBind> m_pOwnBinding;
    std::unique_ptr<CQxImageList> m_bandImages;
    CQxKeyMouseBind* m_pPrevBinding = nullptr;
    wxChoice* m_target = nullptr;
    CQxListCtrlEx* m_lists[2] = {};
    CQxPointMenuButton* m_refPick = nullptr;
    CQxPointMenuButton* m_pickMin = nullptr;
    CQxPointMenuButton* m_pickMax = nullptr;
    bool m_destroyed = false;
};
