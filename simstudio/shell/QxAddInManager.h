// The add-in manager: finds the add-in libraries of the program's add-in folder, lists the file types
// each serves, keeps the user's choice per type and runs the chosen add-in when a file command asks.
// A library is loaded for one operation only and freed right after it.
#pragma once

#include "simstudio/settings/EnvFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct qxpos;

// What the manager needs from the program: its messages, its words and the kernel calls of the
// save dialogue.
class IAddInHost {
public:
    virtual ~IAddInHost() = default;
    // A warning box of a string id, and one of a text.
    virtual void ShowWarning(std::uint32_t stringId) = 0;
    virtual void ShowWarningText(const std::wstring& text) = 0;
    // The running-job word: bit 0x10000 marks the start-up load.
    virtual std::uint32_t RunningJobWord() const = 0;
    virtual std::uint32_t ProductMode() const = 0;
    virtual std::wstring EditionName() const = 0;
    // The first and second position vectors of a work's record; false when the work is unknown.
    virtual bool GetWorkPositions(long workId, qxpos& first, qxpos& second) = 0;
    // The first nine doubles of the second double area of channel 0's current work-coordinate data.
    virtual bool GetCurrentWorkCoord(double values[9]) = 0;
    // One work-edit step on a work with two points.
    virtual long WorkEdit(int step, long workId, const qxpos& point, const qxpos& second) = 0;
};

class CQxAddInManager : public AddInSelection {
public:
    static constexpr int kTypeCount = 12;
    // The types the program calls add-ins for.
    static constexpr std::uint32_t kLoadNc = 0x001, kLoadBatch = 0x010, kLoadMachine = 0x040, kSaveWork = 0x200;

    // `programFolder` is the program file's folder, whose folder may not hold add-ins;
    // `addInRoot` the program's own add-in folder, outside which no library is ever loaded.
    CQxAddInManager(IAddInHost& host, std::wstring programFolder, std::wstring addInRoot);
    ~CQxAddInManager() override;
    CQxAddInManager(const CQxAddInManager&) = delete;
    CQxAddInManager& operator=(const CQxAddInManager&) = delete;

    // Stores the folder; empty again when it fails the check.
    void SetFolder(const std::wstring& folder);
    const std::wstring& Folder() const { return m_strFolder; }
    // The folder check: an existing folder, not the program's own, inside the add-in root. During
    // the start-up load only existence is checked, without messages.
    bool CheckFolder(const std::wstring& folder) const;
    // The check's message for a folder after start-up, without showing it; 0 when it passes.
    std::uint32_t RefusedFolderMessage(const std::wstring& folder) const override;
    // The chosen name of the first set bit of the twelve; other masks do nothing.
    void SetSelectedAddIn(unsigned bit, const std::wstring& name) override;
    std::wstring GetSelectedAddIn(unsigned mask) override;
    // The name of the first active record sharing a bit with the mask.
    std::wstring GetEnabledName(std::uint32_t mask) const;
    void ClearSelection();
    // Scans the folder and rebuilds the records, then the selection.
    void LoadAddIns();
    // Marks the records by the chosen names and rebuilds the choices from them.
    void ApplySelection();
    void ShowAdvanced(long record) override;
    // Runs the chosen add-in of a type on a file: true when it produced paths (ResultPaths).
    bool LoadFileByAddIn(std::uint32_t type, const std::wstring& path);
    // Runs the chosen work-writing add-in: true when it reported the written file (ResultPaths).
    bool SaveFileByAddIn(long unused, const std::wstring& path, long workId);

    std::uint32_t TypeMask() const { return m_nTypeMask; }
    const std::vector<std::wstring>& ResultPaths() const { return m_results; }
    const std::vector<CQxAddInData>& Records() const { return m_records; }
    // The label of one type bit: its prefix and the reading or writing text; empty for no single bit.
    static std::wstring TypeLabel(std::uint32_t bit);
    // Whether a file name in the folder is an add-in library (the name without ".so" in `title`).
    static bool IsCandidateName(const std::wstring& fileName, std::wstring* title);

    // ---- AddInSelection ----
    void SetAddInsPath(const std::wstring& folder) override { SetFolder(folder); }
    std::vector<CQxAddInData>* GetAddInRecords() override { return &m_records; }
    std::wstring GetAddInsPath() override { return m_strFolder; }
    void ClearSelectedAddIns() override { ClearSelection(); }
    void RefreshSelection() override { ApplySelection(); }

private:
    class Library;
    // The library of a name found in the folder: only names that the last scan listed are opened.
    bool OpenLibrary(const std::wstring& title, Library& library) const;
    bool CommonFirstCalls(Library& library) const;
    void RunSaveDialogue(Library& library, long workId);

    IAddInHost& m_host;
    std::wstring m_strProgramFolder;
    std::wstring m_strAddInRoot;
    std::uint32_t m_nTypeMask = 0;
    std::vector<std::wstring> m_results;
    std::wstring m_strFolder;
    std::array<std::wstring, kTypeCount> m_chosen;
    std::vector<CQxAddInData> m_records;
    bool m_bBusy = false;
};
