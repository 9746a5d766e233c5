// The per-user XML settings file: where it lives, what it is called per kernel version, taking over
// an older version's file, the start-up load and the savers that each rewrite one group of keys.
#pragma once

#include "simstudio/settings/Shortcuts.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CQxXML;
class CKeyMouseBind;
class KernelCalls;
struct EnvValues;
struct TextInputFormat;
class TextInputFormatStore;

// One file type served by one add-in library, as the application's add-in manager lists it.
struct CQxAddInData {
    std::wstring name;        // the library's file title
    std::wstring description; // what the add-in said of this type
    std::wstring label;       // the type's display name
    int32_t type = 0;         // one file-type bit, 0x001 to 0x800
    int16_t active = 0;       // 1: the chosen add-in of its type
};

// The application's add-in manager as the settings file and the add-ins page use it.
class AddInSelection {
public:
    virtual ~AddInSelection() = default;
    virtual void SetAddInsPath(const std::wstring& folder) = 0;
    virtual void SetSelectedAddIn(unsigned bit, const std::wstring& name) = 0;
    virtual std::wstring GetSelectedAddIn(unsigned bit) = 0;
    // The manager's records in order; null when it keeps none.
    virtual std::vector<CQxAddInData>* GetAddInRecords() { return nullptr; }
    virtual std::wstring GetAddInsPath() { return std::wstring(); }
    // Forgets every chosen add-in (the twelve names and the type mask).
    virtual void ClearSelectedAddIns() {}
    // Re-derives the records' active flags and the type mask from the chosen names.
    virtual void RefreshSelection() {}
    // Opens the own settings of the add-in of record n.
    virtual void ShowAdvanced(long /*record*/) {}
    // The message a folder would be refused with at the next start (0: it would be taken), so that
    // the settings page refuses it now rather than the manager silently later.
    virtual std::uint32_t RefusedFolderMessage(const std::wstring& /*folder*/) const { return 0; }
};

// What a settings-file object takes from the application.
struct EnvFileContext {
    std::wstring dataFolder; // ends with a separator
    uint32_t editionFlags = 0;
    EnvValues* values = nullptr;
    KernelCalls* kernel = nullptr;
    AddInSelection* addIns = nullptr;
    TextInputFormatStore* textInput = nullptr;
    CKeyMouseBind* bindings = nullptr;
};

class CEnvFile {
public:
    explicit CEnvFile(const EnvFileContext& context);
    virtual ~CEnvFile() = default;
    CEnvFile(const CEnvFile&) = delete;
    CEnvFile& operator=(const CEnvFile&) = delete;

    // Copies the newest older version's file to m_path when m_path does not exist.
    virtual void MigrateOldFile();
    static bool FileExists(const std::wstring& path);
    // "simstudio%4ld.xml" of the kernel's major version.
    static std::wstring FileNameForVersion(int version);

    // Start-up read of the whole file; false when an existing file cannot be parsed.
    bool Load(int language);

    // Savers: true when the document loaded and was written (the file stays whole otherwise); false
    // also when a value the UTF-8 file cannot hold kept its stored key while the others were written.
    bool SaveEnvironment();
    bool SaveCutHistoryReport();
    bool SaveProcessReport();
    bool SaveNcEditor(int language);
    bool SaveNcPrint(int language);
    bool SaveBackColor(int16_t mode, const int16_t simple[3], const int16_t grad1[3], const int16_t grad2[3]);
    bool SaveDxfStd();
    bool SaveAddIns(const std::wstring& folder);
    bool SaveToolNotCont();
    bool SaveLibrary();
    bool SaveScreenShot(int language);
    bool SaveVmSettings();
    bool SaveVmShowSettings();
    bool SaveViewShowSize();
    bool SaveMessageOptions(uint32_t optionBits);
    bool SaveToolpathDxf();
    bool SaveCutColorByFeed();
    bool SaveHoleCompTolerance(const std::wstring& text);
    // One "Common" key written by a dialog of its own: the text, or removed when empty.
    bool SaveCommonKey(const wchar_t* key, const std::wstring& value);

    // Text-import formats.
    void ReadTextInputFormats(CQxXML& doc);
    bool SaveTextInputFormats();
    void WriteTextInputFormat(CQxXML& doc, int kind, const TextInputFormat& format, int number);
    bool RemoveTextInputFormat(CQxXML& doc, int number);

    // Key, mouse and shortcut tables.
    void ReadViewBindings(CQxXML& doc);
    void WriteViewBindings(CQxXML& doc);
    void ReadShortcutKeys(CQxXML& doc);
    void WriteShortcutKeys(CQxXML& doc);
    bool SaveKeyMouseBindings(bool withShortcuts);
    bool LoadKeyMouseBindings();
    bool ApplyKeyMouseBindings();
    bool GetShortcutAccelerators(AccelList& accelerators) const;

    // Cut colours, message attributes, stored views.
    void ReadCutColors(CQxXML& doc);
    bool ApplyCutColors();
    bool SaveCutColors(const std::vector<uint32_t>& colors, bool all);
    void ReadMessAttrs(CQxXML& doc);
    bool SaveMessAttr(long number, long setting, long defaultSetting);
    bool SaveUserViews();

    int m_version;
    std::wstring m_rootName;
    std::wstring m_path;
    std::wstring m_editionSection;
    int m_viewBindingsDefault = 0;
    int m_keyCode[20];
    int m_keyOperation[20][8];
    int m_dragOperation[16][8];
    int m_dragOption[16][8];
    // Unset until a load reads it; a failed load leaves the key's default, 1.
    int m_enableHover = 1;
    std::vector<uint32_t> m_cutColors;
    int m_shortcutsDefault = 1;
    ShortcutKeyMap m_shortcutKeys;

private:
    // Opens the document at m_path with m_rootName; false when it did not load, and for a rewrite
    // also when the file is not wholly a settings document of that root.
    bool OpenDocument(CQxXML& doc, bool forWriting);
    // One read-change-write under the file's lock: `change` returns false to write nothing.
    template <typename Change> bool RewriteDocument(bool migrate, Change change);
    void ReadUserViews(CQxXML& doc);
    // One lock in the data folder serialises every settings write of this user, exports included,
    // without leaving lock files beside the user's own files.
    std::wstring LockPath() const { return m_context.dataFolder + L"simstudio-settings.lock"; }

    EnvFileContext m_context;
    EnvValues* m_values;
    KernelCalls* m_kernel;
};
