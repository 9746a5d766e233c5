// The index-head and attachment shape dialog without its windows: the kinds' parameter rows, the
// attachment's pack layout, the value checks and the store into a channel's attachment list or the
// kernel's attachment library.
#pragma once

#include "simstudio/settings/IndexheadShape.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct tagGUIPackParams;

inline constexpr int kIndexHeadValues = 11;

struct IndexHeadKindInfo {
    long kind;
    std::vector<const wchar_t*> rows;
    // Bit k: row k only re-places the preview.
    std::uint32_t quickRows;
    std::uint32_t label;
    const wchar_t* labelSuffix;
    int paths; // 0, 1 or 2 shape files
    std::uint32_t pathLabel1, pathLabel2, note;
    int icon;
};

// The row table of a kind; null for a kind the dialog does not know.
const IndexHeadKindInfo* FindIndexHeadKind(long kind);
// The kind that reads its shape from a STEP file.
long SwitchShapeKind(long kind);
// Whether the kind has a mounting angle (the standard attachments).
bool IndexHeadHasAngle(long kind);

class IndexHeadCalls {
public:
    virtual ~IndexHeadCalls() = default;
    // -1 when the channel has the attachment.
    virtual long guiExistAttachlist(long /*channel*/, long /*id*/) { return 0; }
    virtual long guiAddAttachlist(long /*channel*/, long /*id*/) { return -1; }
    virtual long guiSetAttachParams(long /*channel*/, long /*id*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiAddToolLibList(long /*kind*/, long /*id*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiGetToolLibListEmptyID(long /*kind*/) { return -1; }
    virtual long guiGetToolLibList(long /*kind*/, long /*id*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiGetAttachParams(long /*channel*/, long /*id*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetPreviewIdxhead(tagGUIPackParams* /*pack*/, int /*build*/) { return -1; }
    // The preview view of the dialog (kind 0x20000).
    virtual long guiSetMinMaxPreview(long /*view*/, long /*mode*/, long /*kind*/, int16_t /*keep*/) {
        return -1;
    }
    virtual long guiTermPreview(long /*view*/, long /*kind*/) { return -1; }
    // The STEP import tolerances the shape-file dialog set, and their reset.
    virtual void guiGetOCCSTEPParam(double& a, double& b) { a = b = 0; }
    virtual void guiSetOCCSTEPParam(double /*a*/, double /*b*/) {}
};

class IndexHeadKernelCalls : public IndexHeadCalls {
public:
    long guiExistAttachlist(long channel, long id) override;
    long guiAddAttachlist(long channel, long id) override;
    long guiSetAttachParams(long channel, long id, tagGUIPackParams* pack) override;
    long guiAddToolLibList(long kind, long id, tagGUIPackParams* pack) override;
    long guiGetToolLibListEmptyID(long kind) override;
    long guiGetToolLibList(long kind, long id, tagGUIPackParams* pack) override;
    long guiGetAttachParams(long channel, long id, tagGUIPackParams* pack) override;
    long guiSetPreviewIdxhead(tagGUIPackParams* pack, int build) override;
    long guiSetMinMaxPreview(long view, long mode, long kind, int16_t keep) override;
    long guiTermPreview(long view, long kind) override;
    void guiGetOCCSTEPParam(double& a, double& b) override;
    void guiSetOCCSTEPParam(double a, double b) override;
};

// The wiring the program installs for the dialog; null until then.
void SetIndexHeadKernel(IndexHeadCalls* kernel);
IndexHeadCalls* IndexHeadKernel();

struct ToolDialogRequest;

// How an attachment request opens the dialog: the mode and the pack it starts from. False when the
// entry or the attachment is missing or the library has no free number (nothing opens then;
// `noFreeNumber` tells that the kernel's messages are to be shown).
struct IndexHeadOpening {
    bool library = false;
    long channel = 0;
    bool noFreeNumber = false;
};
bool PrepareIndexHeadOpening(IndexHeadCalls& kernel, const ToolDialogRequest& request, tagGUIPackParams& pack,
                             IndexHeadOpening& opening);

// The dialog's windows and the application as the model uses them.
class IndexHeadView {
public:
    virtual ~IndexHeadView() = default;
    virtual std::wstring NumberText() = 0;
    virtual std::wstring NameText() = 0;
    virtual std::wstring PathText(int path) = 0;
    virtual void SetCaption(const std::wstring& text) = 0;
    virtual void ShowError(const std::wstring& text) = 0;
    // Yes or No over the OK button.
    virtual bool AskYesNo(const std::wstring& text) = 0;
    virtual void FocusNumber() = 0;
    virtual void ShowMessageDialog() = 0;
    // Runs the shape rebuild under the progress dialog: the kernel's result, -1 when it could not run.
    virtual long RunShapeJob(const std::function<long()>& job) = 0;
    virtual void FitPreview(int option) = 0;
    // The application: a job or batch runs (values cannot be edited), the continuous-input flag,
    // the tool lists changed, an entry stored (message 11040), the attachment library changed.
    virtual bool Busy() = 0;
    virtual std::int16_t ToolNotCont() = 0;
    virtual void SaveToolNotCont(std::int16_t value) = 0;
    virtual void SetToolListModified() = 0;
    virtual void NotifyStored(long number) = 0;
    virtual void SetAttachmentLibraryModified() = 0;
};

class IndexHeadModel {
public:
    IndexHeadModel(IndexHeadCalls& kernel, IndexHeadView& view, long channel, long continuation, bool library,
                   int decimals);

    void LoadFromPack(const tagGUIPackParams& pack);
    void StoreToPack(tagGUIPackParams& pack) const;

    const IndexHeadKindInfo* Kind() const { return FindIndexHeadKind(m_kind); }
    long KindCode() const { return m_kind; }
    long Number() const { return m_number; }
    const std::wstring& Name() const { return m_name; }
    const std::wstring& Path(int i) const { return m_paths[i]; }
    double Angle() const { return m_angle; }
    double Value(int k) const { return m_values[k]; }
    bool Library() const { return m_library; }
    int RowCount() const;
    // Edit 1022's text: the number, or 0 when there is none.
    std::wstring NumberFieldText() const;

    std::wstring CellText(int row, int column) const;
    bool CellEditable() { return !m_view.Busy(); }
    void CellEdited(int row, const std::wstring& text);
    void AngleChosen(const std::wstring& text);
    // A shape file chosen for path 1 or 2 (`step` when from the STEP filter, with its tolerances).
    void PathChosen(int path, const std::wstring& file, bool step, double tolerance1, double tolerance2);

    // Rebuilds (shape files read anew) or only re-places the preview.
    void UpdatePreview(bool rebuild);
    // 0 stored, -1 not.
    int Register(long number);
    // OK: true when the dialog closes.
    bool OnOK();
    void OnStoreAsNew();
    void OnRegisterInLibrary();
    void ContinueToggled(bool ticked);

private:
    void TakeFields();

    IndexHeadCalls& m_kernel;
    IndexHeadView& m_view;
    long m_channel;
    long m_continuation;
    bool m_library;
    int m_decimals;
    long m_number = -1;
    long m_kind = 1;
    std::wstring m_name;
    double m_values[kIndexHeadValues] = {};
    double m_angle = 0;
    std::wstring m_paths[3];
    double m_step[4] = {};
};
