// The message window exports over the kernel's message list.

#include "nckernel/GuiMessages.h"

#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageDefs.h"
#include "nckernel/nctext/NcMessageInternal.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>

namespace {

MessageMarker g_marker;
// The selected block is kept as a text offset: the buffer may move when the program grows.
struct Selection {
    long program = -1;
    int64_t offset = -1;
};
Selection g_selection;
long g_debugCounter = 0;

constexpr size_t kMessageTextMax = 255;

ToolPathBlockHighlightFn g_highlight = nullptr;

tagMessage* Shown(long n) {
    if (n < 0) return nullptr;
    NcMessageNode* node = FindMessageByNumber(n);
    return node ? &node->msg : nullptr;
}

NcMessageDef* Listed(long listedIndex) {
    if (listedIndex < 0) return nullptr;
    return FindMessageDef(1, listedIndex);
}

} // namespace

long guiInitErrorMessLanguage(const mlxConstLanguageTag* texts, long textCount,
                              const mlxConstLanguageTag* infos, long infoCount) {
    if (!texts || textCount <= 0) return -1;
    SetErrorMessLanguageTables(texts, textCount, infos, infos ? infoCount : 0);
    return 0;
}

long guiInitMessLanguage(const mlxConstLanguageTag*, long) {
    // Accepted for the host's sake; message texts do not come from it.
    return 0;
}

void Language_wingui(const mlxConstLanguageTag* table, long count) {
    SetMessLanguageTable(table, count);
}

tagMessage* guiGetMessage(long shownIndex) {
    return Shown(shownIndex);
}

long guiResetMessage(long keepMask) {
    ClearMessageList(static_cast<uint32_t>(keepMask));
    if ((keepMask & 4) == 0) ClearMessageQueue();
    return 0;
}

long guiGetMessageCount(long kindMask) {
    if (!HasMessageList()) return -1;
    return GetMessageCount(static_cast<uint32_t>(kindMask));
}

long guiGetMessageTotalCount() {
    if (!HasMessageList()) return -1;
    return GetMessageTotalCount();
}

long guiSetShowMessMode(long kindMask) {
    if (!HasMessageList()) return -1;
    SetMessageShowMask(static_cast<uint32_t>(kindMask));
    return 0;
}

long guiGetErrorCount() {
    if (!HasMessageList()) return -1;
    return GetDisplayQueueCount();
}

tagMessage* guiGetError() {
    NcMessageNode* node = PopDisplayMessage();
    return node ? &node->msg : nullptr;
}

long guiSetSimErrorDetected(int16_t flag) {
    if (!HasMessageList()) return -1;
    SetSimErrorDetected(flag != 0);
    return 0;
}

long guiSetShowMessCategory(long category) {
    NcMessageDef* defs = GetNcMessageDefs();
    long listed = 0;
    for (size_t i = 0; i < GetNcMessageDefCount(); ++i) {
        NcMessageDef& d = defs[i];
        const bool show = d.IsConfigurable() && (category == 0 || d.Category() == category);
        d.shownIndex = show ? static_cast<int32_t>(listed++) : -1;
    }
    return listed;
}

long guiGetMessageAttrStr(long listedIndex, const wchar_t** text) {
    const NcMessageDef* d = Listed(listedIndex);
    if (!text || !d) return -1;
    *text = GetDefinitionErrorText(*d);
    return 0;
}

long guiGetMessageAttrInfoStr(long listedIndex, const wchar_t** text) {
    const NcMessageDef* d = Listed(listedIndex);
    if (!text || !d) return -1;
    *text = GetDefinitionInfoText(*d);
    return 0;
}

long guiGetVariableMessAttrCount() {
    const NcMessageDef* defs = GetNcMessageDefs();
    long n = 0;
    for (size_t i = 0; i < GetNcMessageDefCount(); ++i)
        n += defs[i].IsConfigurable() ? 1 : 0;
    return n;
}

long guiGetVariableMessAttr(tagGUIMessAttr* records, long capacity) {
    if (!records || capacity < guiGetVariableMessAttrCount()) return -1;
    const NcMessageDef* defs = GetNcMessageDefs();
    long k = 0;
    for (size_t i = 0; i < GetNcMessageDefCount(); ++i) {
        const NcMessageDef& d = defs[i];
        if (!d.IsConfigurable()) continue;
        records[k++] = {d.code, d.Setting(), d.DefaultSetting(), d.Category()};
    }
    return 0;
}

void guiSetDefaultMessSetting() {
    ResetMessageDefSettings();
}

long guiSetMessCurSetting(long number, long level) {
    NcMessageDef* defs = GetNcMessageDefs();
    for (size_t i = 0; i < GetNcMessageDefCount(); ++i) {
        NcMessageDef& d = defs[i];
        if (!d.IsConfigurable() || d.code != number) continue;
        d.flags = (d.flags & ~0xFu) | (static_cast<uint32_t>(level) & 0xFu);
        break;
    }
    return 0;
}

const MessageMarker& GetMessageMarker() {
    return g_marker;
}

void ClearMessageMarker() {
    g_marker.on = false;
    g_marker.value = 0;
}

long guiSetShowMessPos(long shownIndex) {
    if (shownIndex < 0) {
        ClearMessageMarker();
        return 0;
    }
    const tagMessage* m = Shown(shownIndex);
    if (!m || !m->hasPosition) return -1;
    g_marker.on = true;
    std::copy_n(m->position, 3, g_marker.point);
    g_marker.value = m->positionValue;
    return 0;
}

long guiSetMessageObj(int16_t selector, long shownIndex) {
    g_selection = Selection{};
    const tagMessage* m = Shown(shownIndex);
    if (!m || (m->execOffset == 0 && m->callOffset == 0)) return -1;
    const int64_t p = selector == 0 ? m->execOffset : m->callOffset;
    const NcTextBuffer& b = GetNcTextBuffer();
    // The stored position counts from the buffer start, one less than the character's index.
    const int64_t offset = p + 1;
    if (p == 0 || offset < 1 || offset >= b.textEnd) return -1;
    g_selection.program = m->extra;
    g_selection.offset = offset;
    return 0;
}

const wchar_t* guiGetMessageObj(long* programIndex) {
    if (programIndex) *programIndex = g_selection.program;
    const NcTextBuffer& b = GetNcTextBuffer();
    if (g_selection.offset < 1 || g_selection.offset >= b.textEnd) return nullptr;
    return b.Data() + g_selection.offset;
}

long guiHighlightMessageToolPath(long shownIndex) {
    const tagMessage* m = Shown(shownIndex);
    if (!m || m->toolPathRecord < 0 || !g_highlight) return 0;
    return g_highlight(m->toolPathRecord) ? 1 : 0;
}

void SetToolPathBlockHighlight(ToolPathBlockHighlightFn highlight) {
    g_highlight = highlight;
}

long guiSetMessageStr(const wchar_t* text) {
    if (!text) return -1;
    return PostNcMessage(0, 0, 0, 0, std::wstring(text).substr(0, kMessageTextMax));
}

long guiSetMessageID(long number, long value) {
    if (number == 0) return -1;
    return PostNcMessage(number, value, 0, 0);
}

void guiSetMessage(long number, long value, long place, long index, long flags, const wchar_t* text) {
    const std::wstring copy = WideOrEmpty(text).substr(0, kMessageTextMax);
    const long origin =
        static_cast<long>((static_cast<uint32_t>(index) << 24) | (static_cast<uint32_t>(place) & 0xFFFFFFu));
    PostNcMessage(number, value, origin, flags, copy);
}

void guiGetMessageByErrorNo(long number, wchar_t* buffer, size_t capacity) {
    const wchar_t* text = FindMessageTextByNumber(number);
    CopyWideText(buffer, capacity, WideOrEmpty(text));
}

long guiDbgSetMessage() {
    const long n = g_debugCounter++;
    PostNcMessage(n, 0, 0, 0, n);
    return 0;
}
