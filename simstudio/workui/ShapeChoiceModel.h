// The shape choice for works, jigs, chucks and assembly components without its windows: the
// embedded shape selection (or chuck and jaw selection), the kinds it withholds per mode and product,
// and the jig library's samples of the chosen kind, which the user loads, appends and deletes.
#pragma once

#include "simstudio/workui/JigLib.h"
#include "simstudio/workui/ShapeSelCalls.h"

#include "nckernel/GuiPackParams.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shape_choice_mode {
inline constexpr int kWork = 0;
inline constexpr int kJig = 1;
inline constexpr int kChuck = 2;
inline constexpr int kComponent = 3;
} // namespace shape_choice_mode

// The embedded selection as the shape choice drives it; the chuck's variant carries the jaws too.
class ShapeChoiceEmbedded {
public:
    virtual ~ShapeChoiceEmbedded() = default;
    virtual long SetShape(const tagGUIPackParams* shape, const tagGUIPackParams* jaws) = 0;
    virtual long GetShape(tagGUIPackParams* shape, tagGUIPackParams* jaws) = 0;
    virtual void EndPreview() = 0;
    // For a chuck: the body's or the jaws' preview.
    virtual bool PreviewFailed() const = 0;
};

struct ShapeSampleRow {
    std::wstring number;
    std::wstring name;
    // Its position among the matching samples.
    long data = 0;
};

class ShapeChoiceView {
public:
    virtual ~ShapeChoiceView() = default;
    // The selection embedded in the dialog: for modes 0, 1 and 3 a shape selection told the kinds
    // to withhold, for mode 2 the chuck and jaw selection; null when it could not be made.
    virtual ShapeChoiceEmbedded* CreateEmbedded(int mode, const tagGUIPackParams& available, bool diameterMode) = 0;
    virtual void ShowNameEdit(bool show, const std::wstring& name) = 0;
    virtual std::wstring NameText() const = 0;
    virtual void SetSampleRows(const std::vector<ShapeSampleRow>& rows) = 0;
    // The focused row of the list, none without one.
    virtual std::optional<ShapeSampleRow> FocusedRow() const = 0;
    virtual std::optional<ShapeSampleRow> RowAt(long index) const = 0;
    // The append dialog with the proposed number and the kind's name: number and name texts, none
    // when cancelled.
    virtual std::optional<std::pair<std::wstring, std::wstring>> AskSample(const std::wstring& number,
                                                                          const std::wstring& kindName) = 0;
    virtual void Error(std::uint32_t stringId) = 0;
    virtual bool AskYesNo(const std::wstring& text) = 0;
    virtual void ShowMessageDialog() = 0;
    virtual void EndDialog(bool ok) = 0;
};

class ShapeChoiceModel {
public:
    // The packs are the caller's: the shape (the chuck body for a chuck) and the jaws (mode 2 only).
    ShapeChoiceModel(ShapeSelCalls& kernel, ShapeChoiceView& view, int mode, bool diameterMode,
                     std::uint32_t productMode, tagGUIPackParams* shape, tagGUIPackParams* jaws, JigLibEnv libEnv);
    ~ShapeChoiceModel();

    // The kinds the shape selection withholds for a mode, as its available-kinds pack.
    static std::unique_ptr<tagGUIPackParams> AvailableKinds(int mode, bool diameterMode, std::uint32_t productMode);
    // The library kind of a mode.
    static int LibraryKind(int mode);
    // The machine definition file's name without folder and extension, with ".wlib".
    std::wstring LibraryFileName();

    void OnInitDialog();
    // 4024
    void FillSampleList(long kind);
    // 4025
    void OnPreviewEnded();
    void OnAppendSample();
    void OnDeleteSample();
    void OnSampleDoubleClick(long row);
    void OnOK();
    void OnCancel();
    // The window is gone: the library is written when it changed.
    void OnDestroy();

    CWrkJigLIB* Library() { return m_lib.get(); }
    ShapeChoiceEmbedded* Embedded() { return m_embedded; }

private:
    ShapeSelCalls& m_kernel;
    ShapeChoiceView& m_view;
    int m_nMode;
    bool m_bDiameterMode;
    std::uint32_t m_productMode;
    tagGUIPackParams* m_pShape;
    tagGUIPackParams* m_pJaws;
    JigLibEnv m_libEnv;
    std::unique_ptr<CWrkJigLIB> m_lib;
    ShapeChoiceEmbedded* m_embedded = nullptr;
};
