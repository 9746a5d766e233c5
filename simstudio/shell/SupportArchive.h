// The support-data archive job: copies of the ticked files of the loaded-files pane, the settings
// files and a version text are collected in a time-stamped folder under the data folder's
// "ToSupport", packed into one ZIP archive and removed again.
#pragma once

#include "simstudio/shell/ThreadJob.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the collection reads from the kernel and the application; called on the worker thread.
class ISupportArchiveSource {
public:
    virtual ~ISupportArchiveSource() = default;
    // The kernel's file of a path kind and index; empty when none is set.
    virtual std::wstring KernelPath(long kind, long index) = 0;
    virtual long MacroLibraryCount() = 0;
    // The application's current project path; empty when there is none.
    virtual std::wstring ProjectPath() = 0;
    // The current project saved anew (content kind 2) at the path; false when it was not written.
    virtual bool SaveProject(const std::wstring& path) = 0;
    // The shape files of every work, jig and chuck record whose shape-file flag is set.
    virtual std::vector<std::wstring> WorkJigShapeFiles() = 0;
    // The kernel's writers; 0 when the file was written.
    virtual long SaveToolFile(int channel, const std::wstring& path) = 0;
    virtual long SaveNcProgram(int channel, const std::wstring& path) = 0;
    virtual long SaveIndexHeadFile(const std::wstring& path) = 0;
    virtual long SaveMachineModel(const std::wstring& path) = 0;
    // The attachment list's cursor: to the first entry or the next; 0 while it is on an entry.
    virtual long NextAttachment(bool first) = 0;
    // The cursor entry's attachment type and its first two files.
    virtual void AttachmentData(std::uint32_t& type, std::wstring& first, std::wstring& second) = 0;
    // The machine-model component walk.
    virtual long ChildComponent(long component, long index) = 0;
    virtual long CurrentComponent() = 0;
    virtual void SetCurrentComponent(long component) = 0;
    // The current component's shape file; empty when it has none.
    virtual std::wstring CurrentComponentShape() = 0;
    virtual void ClearSaveFlag() = 0;
    virtual long MajorVersion() = 0;
};

class CQxThreadZipProc : public CQxThreadProc {
public:
    explicit CQxThreadZipProc(ISupportArchiveSource& source) : m_source(source) {}
    void Run() override;

    // Empties a folder (files and subfolders); with `removeItself` the folder goes too. Whether the
    // folder was there (or, removing it, whether it went).
    static bool EmptyFolder(const std::wstring& folder, bool removeItself);
    void CopyVmShapes(long component, const std::wstring& stamp);
    void CopyWorkJigShapes(const std::wstring& stamp);
    void CopySettingsFiles(const std::wstring& stamp);
    void WriteVersionText(const std::wstring& stamp);
    // The stamp folder's name of a local time: "%04ld%02ld%02ld%02ld%02ld%02ld".
    static std::wstring StampName(int year, int month, int day, int hour, int minute, int second);

    std::vector<std::int32_t> m_kinds;
    std::wstring m_strDataFolder; // with or without its separator
    std::wstring m_strArchivePath;
    // The first line of the version text, and its system line when gathering is allowed.
    std::wstring m_strProductLine;
    bool m_bGatherSystem = true;
    std::wstring m_strSystemLine;

private:
    void CollectKind(std::int32_t kind, const std::wstring& stamp);
    ISupportArchiveSource& m_source;
};

class CQxThreadZip : public CQxThreadAction {
public:
    static constexpr std::uint32_t kJobBits = 0x80000020;
    // `chooseArchive` asks for the archive's path (false: cancelled); `finished` shows the outcome
    // box (true: written) and refreshes the data panes.
    CQxThreadZip(IJobFrame& frame, std::function<bool(std::wstring&)> chooseArchive, std::function<void(bool)> finished);
    int Start() override;
    int Finish() override;

    std::vector<std::int32_t> m_kinds;
    std::wstring m_strDataFolder;

private:
    std::function<bool(std::wstring&)> m_chooseArchive;
    std::function<void(bool)> m_finished;
};

// The product line of the version text: "MILVOX <edition>[vorl] 2025 R0.3 x64", or the custom title.
std::wstring SupportProductLine(const std::wstring& customTitle, const std::wstring& edition, std::uint32_t productMode);
