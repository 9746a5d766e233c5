// Base of the project-file section serializers: the section's keyword table, its items (one per
// line, sub-lines under their main line), the bindings of item ids to members, and the exchange
// pass that parses items into members on load and formats members into items on save.
#pragma once

#include "simstudio/project/PrjTokens.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct PrjKernelApi;

// One declared keyword of a section.
struct QxPrjCommandIF {
    std::wstring keyword;
    int32_t id = 0;
    int32_t minFormat = 1;
    int32_t maxFormat = 3;
    bool readOnly = false; // accepted when loading, never saved
    bool repeat = false;   // saved GetItemCount(id) times
    int32_t parentId = -1; // 0 or more: a sub-command of that id
};

class CQxPrjSerializer {
public:
    struct ItemInfo : PrjTokenList {
        int32_t id = -1;
    };
    struct PrjItem : ItemInfo {
        std::vector<std::unique_ptr<ItemInfo>> subItems; // removed ones leave null slots
    };
    // Binding of an item id to a member, by type and subtype.
    struct TargetInfo {
        void* target = nullptr;
        int32_t type = 0;
        int32_t subtype = 0;
        int32_t writeRule = 0; // 0 when not default, 1 always, 2 ask IsItemToWrite
        size_t bufferSize = 0; // type 8
        int32_t mask = 0;      // type 1 subtype 2
    };

    explicit CQxPrjSerializer(const PrjKernelApi* api);
    virtual ~CQxPrjSerializer();
    CQxPrjSerializer(const CQxPrjSerializer&) = delete;
    CQxPrjSerializer& operator=(const CQxPrjSerializer&) = delete;

    virtual void RegisterItems() = 0;
    virtual void CollectState() = 0;
    virtual void ApplyState() = 0;
    virtual int32_t GetItemCount(int32_t id);
    virtual int32_t ApplyPending();
    virtual int32_t QueryText(int32_t kind, int32_t index, std::wstring& text);
    virtual int32_t QueryRecord(int32_t kind, void* record);
    virtual int32_t WriteItem(int32_t id);
    virtual int32_t ReadItem(int32_t id);
    virtual bool IsItemToWrite(int32_t id);
    virtual bool IsItemToRead(int32_t id);
    virtual void OnItemWritten(int32_t id, bool ok);
    virtual void OnItemLoaded(int32_t id, bool ok);

    // Project folder, mode (nonzero loads), relative-path flag; clears items and declarations and
    // declares them again.
    void Init(const wchar_t* projectPath, int32_t mode, bool relativePaths);

    int32_t AddCommand(const wchar_t* keyword, int32_t id);
    void SetCommandAttributes(int32_t index, int32_t minFormat, int32_t maxFormat, bool repeat,
                              int32_t parentId, bool readOnly);
    int32_t BindLong(const wchar_t* keyword, int32_t id, int32_t* target, int32_t writeRule);
    int32_t BindDouble(const wchar_t* keyword, int32_t id, double* target, int32_t writeRule);
    int32_t BindOnOffShort(const wchar_t* keyword, int32_t id, int16_t* target);
    int32_t BindOnOffBit(const wchar_t* keyword, int32_t id, int32_t* target, int32_t mask);
    int32_t BindPath(const wchar_t* keyword, int32_t id, std::wstring* target);
    // Any type and subtype, after AddCommand.
    void Bind(int32_t id, const TargetInfo& info) { m_bindings[id] = info; }

    // parentIndex -1 appends a main item (it becomes the current main item); otherwise a sub-item of
    // that main item. The new index, or -1 when the parent slot is empty.
    int32_t AddItem(int32_t id, const PrjStrings* values, int32_t parentIndex);
    void RemoveItem(int32_t item, int32_t subItem);
    void ClearItems();
    int32_t ExchangeItems(bool check);

    const std::vector<QxPrjCommandIF>& Commands() const { return m_commands; }
    const std::vector<std::unique_ptr<PrjItem>>& Items() const { return m_items; }
    int32_t CurrentMain() const { return m_nCurMain; }
    bool IsLoading() const { return m_mode != 0; }
    const std::wstring& ProjectFolder() const { return m_projectFolder; }
    // Format class of the file being read or written (1 old forms, 2 version 2.0, 3 version 2.1).
    void SetFormatClass(int32_t formatClass) { m_formatClass = formatClass; }
    int32_t FormatClass() const { return m_formatClass; }

protected:
    // Exchange helpers on the current item or sub-item (see PrjTokens for the texts).
    void ExchangeLong(int32_t index, int32_t* v);
    void ExchangeDouble(int32_t index, double* v, int32_t decimals);
    void ExchangeDword(uint32_t* v);
    void ExchangeString(int32_t index, std::wstring* v);
    void ExchangeUShort(uint16_t* v);
    void ExchangeByte(int32_t index, uint8_t* v);
    void ExchangePoint(int32_t index, PrjPoint* v);
    void ExchangeOnOff(int16_t* v);
    void ExchangeText(int32_t index, wchar_t* buffer, size_t chars);
    void ExchangePath(std::wstring* v);
    void ExchangePathBuffer(wchar_t* buffer, size_t chars);
    int32_t CountValues() const;
    // The token list the helpers address; null for a removed slot; throws without a current item.
    PrjTokenList* CurrentTokens();
    const PrjTokenList* CurrentTokens() const;
    // Folder for writing paths: the project folder with relative paths on, else none.
    const wchar_t* WriteFolder() const;

    const PrjKernelApi& Api() const { return *m_api; }

    int32_t m_nCurMain = -1;
    int32_t m_curItem = -1;
    int32_t m_curSub = -1;
    int32_t m_lastId = -1;
    int32_t m_nRepeat = 0;
    int32_t m_nSubRepeat = 0;
    int32_t m_passResult = 0;
    int32_t m_formatClass = 3;

private:
    int32_t ExchangeBoundItem(int32_t id, const TargetInfo& info, bool check);
    bool IsNotDefault(const TargetInfo& info, const PrjTokenList& tokens) const;
    int32_t VisitSubItems(PrjItem& item, bool check);
    int32_t Guarded(int32_t (CQxPrjSerializer::*step)(int32_t), int32_t id);

    const PrjKernelApi* m_api;
    std::vector<std::unique_ptr<PrjItem>> m_items;
    std::vector<QxPrjCommandIF> m_commands;
    std::wstring m_projectFolder;
    int32_t m_mode = 0;
    bool m_relativePaths = false;
    std::unordered_map<int32_t, TargetInfo> m_bindings;
};
