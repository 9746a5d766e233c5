// The shape choice for works, jigs, chucks and assembly components: the embedded shape selection
// beside the jig library's samples of the chosen kind, and the small dialog that names a new sample.
// Include only from files built with the toolkit.
#pragma once

#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/workui/ShapeChoiceModel.h"

#include <functional>
#include <memory>

class CSelectChuckJawShape;
class CSelectShape;
class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

struct ShapeChoiceEnv {
    ShapeSelCalls* kernel = nullptr;
    std::uint32_t productMode = 0;
    std::function<void()> showMessages;
    // Where the jig library lies (its kernel is the one above).
    JigLibEnv library;
};

class CSetWrkJigShape : public CQxDialog, private ShapeChoiceView {
public:
    CSetWrkJigShape(wxWindow* parent, const ShapeChoiceEnv& env);
    ~CSetWrkJigShape() override;

    // Mode 0 work, 1 jig, 2 chuck (jaws in the jaw pack), 3 assembly component; the packs are in and
    // out. wxID_OK when a shape was confirmed.
    int Run(int mode, bool diameterMode, tagGUIPackParams* shape, tagGUIPackParams* jaws);

    wxListCtrl* m_list = nullptr;
    wxButton* m_appendButton = nullptr;
    wxButton* m_deleteButton = nullptr;
    wxTextCtrl* m_nameEdit = nullptr;
    wxStaticText* m_nameLabel = nullptr;
    CSelectShape* m_select = nullptr;
    CSelectChuckJawShape* m_chuck = nullptr;
    ShapeChoiceModel* Model() { return m_model.get(); }

private:
    // ShapeChoiceView
    ShapeChoiceEmbedded* CreateEmbedded(int mode, const tagGUIPackParams& available, bool diameterMode) override;
    void ShowNameEdit(bool show, const std::wstring& name) override;
    std::wstring NameText() const override;
    void SetSampleRows(const std::vector<ShapeSampleRow>& rows) override;
    std::optional<ShapeSampleRow> FocusedRow() const override;
    std::optional<ShapeSampleRow> RowAt(long index) const override;
    std::optional<std::pair<std::wstring, std::wstring>> AskSample(const std::wstring& number,
                                                                  const std::wstring& kindName) override;
    void Error(std::uint32_t stringId) override;
    bool AskYesNo(const std::wstring& text) override;
    void ShowMessageDialog() override;
    void EndDialog(bool ok) override;

    void Build();

    ShapeChoiceEnv m_env;
    std::unique_ptr<ShapeSelCalls> m_noKernel;
    std::unique_ptr<ShapeChoiceModel> m_model;
    std::unique_ptr<ShapeChoiceEmbedded> m_embedded;
    wxWindow* m_embeddedHolder = nullptr;
};
