// The milling tool dialog without its windows: opening a new, existing or library tool, the
// window's initialisation, the preview tool, the lengths, the preset button and storing the tool
// into a channel's tool list or the tool library.
#pragma once

#include "simstudio/settings/EnvValues.h"
#include "simstudio/tooldlg/ToolMillControls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CToolCatalog;
class CToolMillParamBase;
class ToolCutModel;
class ToolHoleModel;
class ToolOptModel;

inline constexpr long kMillToolKindBit = 0x1000000;
inline constexpr long kMillPreviewKind = 64;

// Edition flags of the application.
namespace tool_edition {
inline constexpr std::uint32_t kSolid = 0x1;
inline constexpr std::uint32_t kTirso = 0x2;
inline constexpr std::uint32_t kKiv = 0x10;
inline constexpr std::uint32_t kVorn = 0x20;
} // namespace tool_edition

// What the tool dialogs take from the program. The opener fills one.
struct ToolMillEnv {
    ToolMillCalls* kernel = nullptr;
    const CToolCatalog* catalog = nullptr;
    std::uint32_t editionFlags = 0;
    int decimals = kDisplayDecimals;
    std::function<void()> showMessages;
    // The continuous-input flag (1: a dialog closes after a successful store) and its writer, which
    // keeps it in the settings file at once.
    std::function<std::int16_t()> toolNotCont;
    std::function<void(std::int16_t)> saveToolNotCont;
    std::function<void()> setToolListModified;
    // The tool-library changed flag of the tool-list setting dialog.
    std::function<void()> setLibraryChanged;
    // The holder dialog for an existing holder of the channel.
    std::function<void(long channel, long holder)> openHolder;
    // Message 11040 handed to the opener's notify window (a toolkit window) with the channel, the
    // stored number and the kind bits; empty: the dialog posts its own event to that window.
    std::function<void(void* window, long channel, long number, long kindBits)> notifyStored;
    // The preset editor of a parameter index over a copy of its values; true after OK.
    std::function<bool(long index, ToolPresetValues& values)> editPresets;
    // The application is idle for editing (no job runs); empty: always.
    std::function<bool()> isInteractiveIdle;
};

enum class ToolMessageKind { kError, kInformation, kQuestion };

// The dialog's windows as the logic sees them.
class ToolMillView : public ToolControls {
public:
    virtual void SetCaption(const std::wstring& text) = 0;
    // A message box placed over the control; true when a question was answered Yes.
    virtual bool MessageAt(int controlId, const std::wstring& text, ToolMessageKind kind, int helpId) = 0;
    // The kind's shape page, owned by the view; null when the kind has none.
    virtual CToolMillParamBase* CreateParamPage(long kind) = 0;
    // The shape page takes the area of the placeholder and is shown.
    virtual void PlaceParamPage() = 0;
    // The tab pages; null (false) when not created. Each created page adds a tab with the text.
    // The report page shows the tool's usage figures: a cleared pack with the data of flag 0x20.
    virtual bool CreateReportPage(std::uint32_t tabText, const tagGUIPackParams& usage) = 0;
    virtual ToolCutModel* CreateCutPage(std::uint32_t tabText) = 0;
    virtual ToolHoleModel* CreateHolePage(std::uint32_t tabText) = 0;
    virtual ToolOptModel* CreateOptPage(std::uint32_t /*tabText*/) { return nullptr; }
    virtual void ShowTabPage(int index) = 0;
    // The preview: false when it could not be created.
    virtual bool InitPreview() = 0;
    // The preview's kernel view, -1 while it has none.
    virtual int PreviewView() const = 0;
    virtual void RedrawPreview() = 0;
    virtual std::vector<std::uint32_t> CutColours() = 0;
    virtual void SelectColour(int index) = 0;
    virtual int ColourIndex() const = 0;
    // Message 11040 to the notify window, when there is one.
    virtual void NotifyStored(long number, long kindBits) = 0;
    virtual void EndDialog(int result) = 0;
};

// The library buttons of the tool and holder dialogs over the dialog's store to a library entry.
// New entry: the store goes to the library's first free entry. Add to library: the same with the
// dialog in library mode (`libraryMode` 1 while it stores), and the program hears that the library
// changed. Without a free entry the program shows the kernel's messages.
void StoreToFreeLibraryEntry(const ToolMillEnv& env, ToolMillCalls& kernel, long library,
                             const std::function<void(long entry)>& store);
void AddToFreeLibraryEntry(const ToolMillEnv& env, ToolMillCalls& kernel, long library, int16_t& libraryMode,
                           const std::function<void(long entry)>& store);

class ToolMillModel {
public:
    ToolMillModel(const ToolMillEnv& env, ToolMillView& view, long channel, int newTool, int library);
    ~ToolMillModel();

    // Prepares the dialog's state: 0 when the dialog is to be shown, 2 when not (any other mode, a
    // tool that is gone, a library without a free number or entry).
    int Open(int mode, long argument, const wchar_t* name);
    // The window's initialisation.
    void Init();
    // The window goes: the preview's kernel view ends (the view stopped drawing it first).
    void Close();

    void UpdatePreviewTool();
    bool CheckHolderNumber(long number);
    void FitPreview(int mode);
    void UpdateLengths();
    // 0 when stored, -1 when not.
    int StoreTool(long libraryNumber);

    // Commands.
    void OnRegister();
    void OnEnterKey();
    void OnCloseButton();
    void OnNewLibraryEntry();
    void OnAddToLibrary();
    void OnHolderButton();
    void OnAttachmentSwitch();
    void OnColourChosen();
    void OnNamedSwitch();
    void OnContinuousSwitch();
    void OnFitButton(int mode);
    void OnParamFocus();
    void OnParamDropDown();
    void OnParamDefine();
    // A command reached the dialog from the control (enables or disables the preset button).
    void OnCommandFrom(int controlId);
    void OnTabChange(int index);

    // Messages from pages and controls.
    void OnValueCommitted();      // 2126, 11041
    void OnPageValueChanged();    // 11042
    void OnPreviewRebuilt(long fit); // 11034
    void OnPresetFocus(long index, long enable); // 11036
    // The optimisation page's calculate button: it gets the tool's shape and calculates.
    void OnOptCalculateAsked(); // 11037

    long Number() const { return m_number; }
    bool Named() const { return m_named != 0; }
    const std::wstring& Name() const { return m_name; }
    long Kind() const { return m_kind; }
    long Holder() const { return m_holder; }
    long ColourIndexValue() const { return m_colour; }
    bool Library() const { return m_library != 0; }
    bool NewTool() const { return m_newTool != 0; }
    long FocusedIndex() const { return m_focusedIndex; }
    // The optimisation values as loaded: six single-precision values, then three doubles.
    std::vector<double> OptimisationValues() const;
    const std::vector<int>& TabPages() const { return m_tabs; }
    CToolMillParamBase* Page() const { return m_page; }
    ToolOptModel* OptPage() const { return m_opt; }

    // Tab pages by their tab index.
    static constexpr int kReportTab = 0, kCutTab = 1, kHoleTab = 2, kOptTab = 3;

private:
    bool ToolNotContOn() const;
    void ShowMessages();
    std::wstring Caption531() const;
    std::wstring StoredName() const;
    long AttachmentSlot() const;
    bool FailAtNumber();
    void TakeToolPack(const tagGUIPackParams& pack);

    ToolMillEnv m_env;
    ToolMillCalls& m_kernel;
    ToolMillView& m_view;
    long m_channel;
    int m_newTool;
    int16_t m_library;

    long m_number = 0;
    int16_t m_named = 0;
    std::wstring m_name;
    long m_kind = 90001;
    std::wstring m_comment;
    long m_holder = 0;
    long m_colour = 1;
    int16_t m_switch1743 = 0;
    int16_t m_attachment = 0;
    long m_attachmentIndex = 0;
    double m_param8 = 0;
    long m_focusedIndex = -1;
    int16_t m_param8Loaded = 0;
    std::unique_ptr<tagGUIPackParams> m_values;

    int m_openMode = 0;
    long m_openArgument = 0;
    std::wstring m_openName;
    bool m_openHasName = false;

    CToolMillParamBase* m_page = nullptr;
    ToolCutModel* m_cut = nullptr;
    ToolHoleModel* m_hole = nullptr;
    ToolOptModel* m_opt = nullptr;
    std::vector<int> m_tabs; // the page of each tab: kReportTab, kCutTab, kHoleTab, kOptTab
    bool m_closed = false;
};
