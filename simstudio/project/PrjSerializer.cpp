#include "simstudio/project/PrjSerializer.h"

#include "common/QxFilePath.h"

#include <algorithm>
#include <stdexcept>

namespace {

const std::wstring kLongDefault = L"0";
const std::wstring kDoubleDefault = L"0.000000";
const std::wstring kOnOffDefault = L"OFF";
const std::wstring kPathDefault = L"\"\"";

bool IsOn(const std::wstring& token) {
    return token == L"ON";
}

} // namespace

CQxPrjSerializer::CQxPrjSerializer(const PrjKernelApi* api) : m_api(api) {}

CQxPrjSerializer::~CQxPrjSerializer() = default;

int32_t CQxPrjSerializer::GetItemCount(int32_t) {
    return 0;
}
int32_t CQxPrjSerializer::ApplyPending() {
    return -1;
}
int32_t CQxPrjSerializer::QueryText(int32_t, int32_t, std::wstring&) {
    return -1;
}
int32_t CQxPrjSerializer::QueryRecord(int32_t, void*) {
    return -1;
}
int32_t CQxPrjSerializer::WriteItem(int32_t) {
    return 0;
}
int32_t CQxPrjSerializer::ReadItem(int32_t) {
    return 0;
}
bool CQxPrjSerializer::IsItemToWrite(int32_t) {
    return true;
}
bool CQxPrjSerializer::IsItemToRead(int32_t) {
    return true;
}
void CQxPrjSerializer::OnItemWritten(int32_t, bool) {}
void CQxPrjSerializer::OnItemLoaded(int32_t, bool) {}

void CQxPrjSerializer::Init(const wchar_t* projectPath, int32_t mode, bool relativePaths) {
    m_projectFolder.clear();
    if (projectPath && *projectPath) {
        CQxFilePath path;
        path.SetPath(projectPath);
        m_projectFolder = path.GetParentPath();
        if (!m_projectFolder.empty() && m_projectFolder.back() != L'\\' && m_projectFolder.back() != L'/')
            m_projectFolder += L'\\';
    }
    m_mode = mode;
    m_relativePaths = relativePaths;
    ClearItems();
    m_commands.clear();
    m_bindings.clear();
    m_bindings.reserve(1801);
    RegisterItems();
}

int32_t CQxPrjSerializer::AddCommand(const wchar_t* keyword, int32_t id) {
    QxPrjCommandIF entry;
    entry.keyword = keyword ? keyword : L"";
    entry.id = id;
    m_commands.push_back(std::move(entry));
    return static_cast<int32_t>(m_commands.size()) - 1;
}

void CQxPrjSerializer::SetCommandAttributes(int32_t index, int32_t minFormat, int32_t maxFormat, bool repeat,
                                            int32_t parentId, bool readOnly) {
    if (index < 0 || static_cast<size_t>(index) >= m_commands.size())
        throw std::invalid_argument("command index outside the section's table");
    QxPrjCommandIF& entry = m_commands[static_cast<size_t>(index)];
    entry.minFormat = minFormat;
    entry.maxFormat = maxFormat;
    entry.repeat = repeat;
    entry.parentId = parentId;
    entry.readOnly = readOnly;
}

int32_t CQxPrjSerializer::BindLong(const wchar_t* keyword, int32_t id, int32_t* target, int32_t writeRule) {
    const int32_t index = AddCommand(keyword, id);
    m_bindings[id] = TargetInfo{target, 1, 0, writeRule, 0, 0};
    return index;
}

int32_t CQxPrjSerializer::BindDouble(const wchar_t* keyword, int32_t id, double* target, int32_t writeRule) {
    const int32_t index = AddCommand(keyword, id);
    m_bindings[id] = TargetInfo{target, 2, 0, writeRule, 0, 0};
    return index;
}

int32_t CQxPrjSerializer::BindOnOffShort(const wchar_t* keyword, int32_t id, int16_t* target) {
    const int32_t index = AddCommand(keyword, id);
    m_bindings[id] = TargetInfo{target, 5, 1, 1, 0, 0};
    return index;
}

int32_t CQxPrjSerializer::BindOnOffBit(const wchar_t* keyword, int32_t id, int32_t* target, int32_t mask) {
    const int32_t index = AddCommand(keyword, id);
    m_bindings[id] = TargetInfo{target, 1, 2, 1, 0, mask};
    return index;
}

int32_t CQxPrjSerializer::BindPath(const wchar_t* keyword, int32_t id, std::wstring* target) {
    const int32_t index = AddCommand(keyword, id);
    m_bindings[id] = TargetInfo{target, 4, 3, 0, 0, 0};
    return index;
}

int32_t CQxPrjSerializer::AddItem(int32_t id, const PrjStrings* values, int32_t parentIndex) {
    if (parentIndex < 0) {
        auto item = std::make_unique<PrjItem>();
        item->id = id;
        if (values) item->values = *values;
        m_items.push_back(std::move(item));
        m_nCurMain = static_cast<int32_t>(m_items.size()) - 1;
        return m_nCurMain;
    }
    if (static_cast<size_t>(parentIndex) >= m_items.size() || !m_items[static_cast<size_t>(parentIndex)])
        return -1;
    PrjItem& parent = *m_items[static_cast<size_t>(parentIndex)];
    auto sub = std::make_unique<ItemInfo>();
    sub->id = id;
    if (values) sub->values = *values;
    parent.subItems.push_back(std::move(sub));
    return static_cast<int32_t>(parent.subItems.size()) - 1;
}

void CQxPrjSerializer::RemoveItem(int32_t item, int32_t subItem) {
    if (item < 0 || static_cast<size_t>(item) >= m_items.size() || !m_items[static_cast<size_t>(item)])
        return;
    if (subItem < 0) {
        m_items[static_cast<size_t>(item)].reset();
        return;
    }
    auto& subs = m_items[static_cast<size_t>(item)]->subItems;
    if (static_cast<size_t>(subItem) < subs.size()) subs[static_cast<size_t>(subItem)].reset();
}

void CQxPrjSerializer::ClearItems() {
    m_items.clear();
    m_nCurMain = -1;
    m_curItem = -1;
    m_curSub = -1;
}

PrjTokenList* CQxPrjSerializer::CurrentTokens() {
    if (m_curItem < 0 || static_cast<size_t>(m_curItem) >= m_items.size()) throw PrjMissingToken();
    PrjItem* item = m_items[static_cast<size_t>(m_curItem)].get();
    if (!item) return nullptr;
    if (m_curSub < 0) return item;
    if (static_cast<size_t>(m_curSub) >= item->subItems.size()) throw PrjMissingToken();
    return item->subItems[static_cast<size_t>(m_curSub)].get();
}

const PrjTokenList* CQxPrjSerializer::CurrentTokens() const {
    return const_cast<CQxPrjSerializer*>(this)->CurrentTokens();
}

const wchar_t* CQxPrjSerializer::WriteFolder() const {
    return m_relativePaths ? m_projectFolder.c_str() : nullptr;
}

int32_t CQxPrjSerializer::CountValues() const {
    if (m_curItem < 0) return 0;
    const PrjTokenList* list = CurrentTokens();
    return list ? static_cast<int32_t>(list->values.size()) : 0;
}

void CQxPrjSerializer::ExchangeLong(int32_t index, int32_t* v) {
    PrjTokenList* list = CurrentTokens();
    if (!list || !v) return;
    if (IsLoading())
        *v = ReadLongToken(*list, index);
    else
        WriteLongToken(*list, index, *v);
}

void CQxPrjSerializer::ExchangeDouble(int32_t index, double* v, int32_t decimals) {
    PrjTokenList* list = CurrentTokens();
    if (!list || !v) return;
    if (decimals != 0) list->decimals = decimals;
    if (IsLoading())
        ReadDoubleToken(*list, index, *v);
    else
        WriteDoubleToken(*list, index, *v);
}

void CQxPrjSerializer::ExchangeDword(uint32_t* v) {
    PrjTokenList* list = CurrentTokens();
    if (!list || !v) return;
    if (IsLoading())
        *v = static_cast<uint32_t>(ReadLongToken(*list, 0));
    else
        WriteDwordToken(*list, *v);
}

void CQxPrjSerializer::ExchangeString(int32_t index, std::wstring* v) {
    PrjTokenList* list = CurrentTokens();
    if (!list || !v) return;
    if (IsLoading())
        *v = PrjTokenRead(*list, index);
    else
        WriteStringToken(*list, index, *v);
}

void CQxPrjSerializer::ExchangeUShort(uint16_t* v) {
    PrjTokenList* list = CurrentTokens();
    if (!list || !v) return;
    if (IsLoading())
        *v = static_cast<uint16_t>(ReadLongToken(*list, 0));
    else
        WriteUShortToken(*list, *v);
}

void CQxPrjSerializer::ExchangeByte(int32_t index, uint8_t* v) {
    PrjTokenList* list = CurrentTokens();
    if (!list || !v) return;
    if (IsLoading())
        *v = static_cast<uint8_t>(ReadLongToken(*list, index));
    else
        WriteByteToken(*list, index, *v);
}

void CQxPrjSerializer::ExchangePoint(int32_t index, PrjPoint* v) {
    PrjTokenList* list = CurrentTokens();
    if (!list || !v) return;
    if (IsLoading())
        ReadPointTokens(*list, index, *v);
    else
        WritePointTokens(*list, index, *v);
}

void CQxPrjSerializer::ExchangeOnOff(int16_t* v) {
    PrjTokenList* list = CurrentTokens();
    if (!list || !v) return;
    if (IsLoading())
        ReadOnOffToken(*list, *v);
    else
        WriteOnOffToken(*list, *v);
}

void CQxPrjSerializer::ExchangeText(int32_t index, wchar_t* buffer, size_t chars) {
    PrjTokenList* list = CurrentTokens();
    if (!list || !buffer || chars == 0) return;
    if (IsLoading()) {
        const std::wstring& token = PrjTokenRead(*list, index);
        const size_t n = std::min(token.size(), chars - 1);
        token.copy(buffer, n);
        buffer[n] = L'\0';
    } else {
        WriteTextToken(*list, index, buffer);
    }
}

void CQxPrjSerializer::ExchangePath(std::wstring* v) {
    PrjTokenList* list = CurrentTokens();
    if (!list || !v) return;
    if (IsLoading())
        ReadPathToken(*list, *v, m_projectFolder.c_str());
    else
        WritePathToken(*list, *v, WriteFolder());
}

void CQxPrjSerializer::ExchangePathBuffer(wchar_t* buffer, size_t chars) {
    PrjTokenList* list = CurrentTokens();
    if (!list || !buffer || chars == 0) return;
    if (IsLoading())
        ReadPathBufferToken(*list, buffer, chars, m_projectFolder.c_str());
    else
        WritePathBufferToken(*list, buffer, WriteFolder());
}

bool CQxPrjSerializer::IsNotDefault(const TargetInfo& info, const PrjTokenList& tokens) const {
    PrjStrings defaults;
    if (info.subtype == 1)
        defaults = {kOnOffDefault};
    else if (info.subtype == 3)
        defaults = {kPathDefault};
    else if (info.type == 2)
        defaults = {kDoubleDefault};
    else if (info.type == 4 || info.type == 8)
        defaults = {std::wstring()};
    else if (info.type == 7)
        defaults = {kDoubleDefault, kDoubleDefault, kDoubleDefault};
    else
        defaults = {kLongDefault};
    return tokens.values != defaults;
}

int32_t CQxPrjSerializer::ExchangeBoundItem(int32_t id, const TargetInfo& info, bool check) {
    if (!info.target) return 0;
    switch (info.type * 10 + info.subtype) {
    case 10:
        ExchangeLong(0, static_cast<int32_t*>(info.target));
        break;
    case 11: {
        auto* v = static_cast<int32_t*>(info.target);
        PrjTokenList* list = CurrentTokens();
        if (!list) break;
        if (IsLoading())
            *v = IsOn(PrjTokenRead(*list, 0)) ? 1 : 0;
        else
            WriteBoolToken(*list, *v);
        break;
    }
    case 12: {
        auto* v = static_cast<int32_t*>(info.target);
        PrjTokenList* list = CurrentTokens();
        if (!list) break;
        if (IsLoading())
            ReadOnOffBitToken(*list, *v, info.mask);
        else
            WriteOnOffBitToken(*list, *v, info.mask);
        break;
    }
    case 20:
        ExchangeDouble(0, static_cast<double*>(info.target), 0);
        break;
    case 30:
        ExchangeDword(static_cast<uint32_t*>(info.target));
        break;
    case 40:
        ExchangeString(0, static_cast<std::wstring*>(info.target));
        break;
    case 43:
        ExchangePath(static_cast<std::wstring*>(info.target));
        break;
    case 50:
        ExchangeUShort(static_cast<uint16_t*>(info.target));
        break;
    case 51:
        ExchangeOnOff(static_cast<int16_t*>(info.target));
        break;
    case 60:
        ExchangeByte(0, static_cast<uint8_t*>(info.target));
        break;
    case 61: {
        auto* v = static_cast<uint8_t*>(info.target);
        PrjTokenList* list = CurrentTokens();
        if (!list) break;
        if (IsLoading())
            *v = IsOn(PrjTokenRead(*list, 0)) ? 1 : 0;
        else
            WriteByteFlagToken(*list, *v);
        break;
    }
    case 70:
        ExchangePoint(0, static_cast<PrjPoint*>(info.target));
        break;
    case 80:
        ExchangeText(0, static_cast<wchar_t*>(info.target), info.bufferSize);
        break;
    case 83:
        ExchangePathBuffer(static_cast<wchar_t*>(info.target), info.bufferSize);
        break;
    default:
        break;
    }
    if (IsLoading() || !check) return 1;
    switch (info.writeRule) {
    case 0: {
        const PrjTokenList* list = CurrentTokens();
        return list && IsNotDefault(info, *list) ? 1 : 0;
    }
    case 2:
        return IsItemToWrite(id) ? 1 : 0;
    default:
        return 1;
    }
}

// Runs one section step; a line with too few values ends the pass like a failing section.
int32_t CQxPrjSerializer::Guarded(int32_t (CQxPrjSerializer::*step)(int32_t), int32_t id) {
    try {
        return (this->*step)(id);
    } catch (const std::exception&) {
        return -1;
    }
}

int32_t CQxPrjSerializer::VisitSubItems(PrjItem& item, bool check) {
    int32_t lastSubId = -1;
    m_nSubRepeat = 0;
    for (size_t s = 0; s < item.subItems.size(); ++s) {
        ItemInfo* sub = item.subItems[s].get();
        if (!sub) continue;
        m_curSub = static_cast<int32_t>(s);
        m_nSubRepeat = sub->id == lastSubId ? m_nSubRepeat + 1 : 0;
        lastSubId = sub->id;
        if (IsLoading() && sub->values.empty()) continue;
        bool answer = true;
        if (check) {
            answer = IsLoading() ? IsItemToRead(sub->id) : IsItemToWrite(sub->id);
            if (!answer) {
                item.subItems[s].reset();
                continue;
            }
        }
        const int32_t result =
            Guarded(IsLoading() ? &CQxPrjSerializer::ReadItem : &CQxPrjSerializer::WriteItem, sub->id);
        if (result != 0) m_passResult = result;
        if (IsLoading())
            OnItemLoaded(sub->id, answer);
        else
            OnItemWritten(sub->id, answer);
    }
    m_curSub = -1;
    return m_passResult;
}

int32_t CQxPrjSerializer::ExchangeItems(bool check) {
    m_passResult = 0;
    CollectState();
    m_curItem = -1;
    m_curSub = -1;
    m_lastId = -1;
    m_nRepeat = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        PrjItem* item = m_items[i].get();
        if (!item) continue;
        m_curItem = static_cast<int32_t>(i);
        m_curSub = -1;
        const int32_t id = item->id;
        m_nRepeat = id == m_lastId ? m_nRepeat + 1 : 0;
        m_lastId = id;
        if (IsLoading() && item->values.empty()) {
            OnItemLoaded(id, false);
            continue;
        }
        int32_t outcome = 1;
        if (auto bound = m_bindings.find(id); bound != m_bindings.end()) {
            try {
                outcome = ExchangeBoundItem(id, bound->second, check);
            } catch (const std::exception&) {
                m_passResult = -1;
                outcome = 0;
            }
            if (outcome == 0) m_items[i].reset();
        } else {
            if (check) {
                outcome = (IsLoading() ? IsItemToRead(id) : IsItemToWrite(id)) ? 1 : 0;
                if (!outcome) m_items[i].reset();
            }
            if (outcome) {
                const int32_t result =
                    Guarded(IsLoading() ? &CQxPrjSerializer::ReadItem : &CQxPrjSerializer::WriteItem, id);
                if (result != 0)
                    m_passResult = result;
                else
                    VisitSubItems(*item, check);
            }
        }
        if (IsLoading())
            OnItemLoaded(id, outcome != 0);
        else
            OnItemWritten(id, outcome != 0);
        if (m_passResult != 0) break;
    }
    m_curItem = -1;
    m_curSub = -1;
    if (IsLoading() && m_passResult == 0) ApplyState();
    return m_passResult;
}
