// Loads a project file into the running system and saves the system's state as one: the fifteen
// section slots, the keyword map, the kept lines, the version and the error text for the user.
#pragma once

#include "simstudio/project/PrjCommandMap.h"
#include "simstudio/project/PrjKernelApi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CQxFile;
class CQxPrjSerializer;

class CQxPrjSerializeManager {
public:
    static constexpr int32_t kSlotCount = 15;

    // Uses `api`, or the current process-wide table when null (copied either way).
    explicit CQxPrjSerializeManager(const PrjKernelApi* api = nullptr);
    virtual ~CQxPrjSerializeManager();
    CQxPrjSerializeManager(const CQxPrjSerializeManager&) = delete;
    CQxPrjSerializeManager& operator=(const CQxPrjSerializeManager&) = delete;

    virtual int32_t InitLoad(int32_t major, int32_t minor, bool callKernel);
    virtual int32_t TermLoad(bool callKernel);
    virtual int32_t InitSave(int32_t major, int32_t minor, bool callKernel, bool relativePaths);
    virtual int32_t TermSave(bool callKernel);
    // Sections 0-13 whose kernel exports this build has; slot 14 stays off.
    virtual void EnableSections();

    // 0 on success; -1 or a step's code on failure (ErrorText says why where the user must know).
    int32_t Load(const std::wstring& path, bool defaultsOnly);
    int32_t Save(const std::wstring& path, int32_t major, int32_t minor, bool relativePaths,
                 const std::wstring* stamp);

    int32_t ExchangeAll();
    int32_t WriteBody(CQxFile& file);
    void ReportError(int32_t code);

    // Line routing (called by the project handler for every line with tokens).
    // `rawLine`, when given, is the line as read: a kept line is written back in that form, so
    // that quoted values keep their quotes.
    int32_t DispatchLine(const PrjStrings& tokens, const wchar_t* rawLine = nullptr);
    int32_t ForwardCommand(int32_t section, int32_t id, const PrjStrings& values, bool isSubCommand);
    void PrepareCommandMap(bool relativePaths);
    void BuildCommandMap(bool relativePaths);
    void BuildSaveList();
    void AddSaveItem(int32_t id);

    const std::wstring& ErrorText() const { return m_errorText; }
    const std::wstring& ProjectPath() const { return m_projectPath; }
    CQxPrjSerializer* Serializer(int32_t slot) const;
    bool IsSectionEnabled(int32_t slot) const { return m_enabled[static_cast<size_t>(slot)]; }
    const CQxPrjCommandMap& CommandMap() const { return m_commandMap; }
    const CQxPrjCommandKeeper& Keeper() const { return m_keeper; }
    const PrjKernelApi& Api() const { return m_api; }

protected:
    void EnableSection(int32_t slot, bool on) { m_enabled[static_cast<size_t>(slot)] = on; }

private:
    void SetErrorText(uint32_t stringId);
    int32_t ReadBody(CQxFile& file);

    PrjKernelApi m_api;
    CQxPrjCommandMap m_commandMap;
    std::array<std::unique_ptr<CQxPrjSerializer>, kSlotCount> m_serializers;
    std::array<bool, kSlotCount> m_enabled{};
    CQxPrjCommandKeeper m_keeper;
    int32_t m_major = -1;
    int32_t m_minor = -1;
    int32_t m_lastLoadMajor = -1;
    bool m_loading = false;
    std::wstring m_projectPath;
    std::wstring m_lastMainLine;
    std::wstring m_errorText;
    int32_t m_fileFormat = 0;
    int32_t m_lowestFormat = 0;
    int32_t m_highestFormat = 0;
    // Marks of undecodable bytes in the text of the current save (see Save).
    size_t m_marksWritten = 0;
    // A value of the current save that the reader would not give back (see WriteBody).
    bool m_unreadableValue = false;
};

class CQxPrjSerializeManagerEx : public CQxPrjSerializeManager {
public:
    using CQxPrjSerializeManager::CQxPrjSerializeManager;
    ~CQxPrjSerializeManagerEx() override;
};

// The serializer of slot 0-13 with its initial values, or null for another slot.
std::unique_ptr<CQxPrjSerializer> CreateSectionSerializer(int32_t slot, const PrjKernelApi* api);
// True when the slot's section is built and every kernel export it calls is in the table.
bool IsSectionAvailable(int32_t slot, const PrjKernelApi& api);

// Opens a project with a new manager in `slot` (kept there on failure, for its error text); an old
// header form leaves a ".bak" copy of the file. 0, or the load's failure.
int32_t LoadProject(std::unique_ptr<CQxPrjSerializeManagerEx>& slot, const wchar_t* path);
// Copies the file to the same name with the extension ".bak"; failures are ignored.
void KeepBackup(const wchar_t* path);
