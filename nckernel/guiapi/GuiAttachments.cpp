// The tool channels' attachment lists as the tool-list dialog edits them, and the one attachment
// cursor the pickers walk.
#include "nckernel/GuiAxes.h"

#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/guiapi/ToolViewUpdate.h"
#include "toolform/qxltoollib.h"
#include "platform/Utf16.h"

#include <algorithm>

namespace {

// The cursor is kept as channel and id, never as a pointer: the lists are rebuilt and entries
// removed by other exports (tool file loads, index-head libraries, the tool view's delete), and a
// kept pointer would outlive its entry.
struct AttachCursor {
    int channel = -1;
    int32_t id = 0;
};
AttachCursor g_cursor;

constexpr int kAttachParams = 58;

// Parameter n (1-based) of a definition: the values, the two linear and two angular deflections,
// then the spare values, in the order the definition holds them.
double& Param(tagAttachDef& d, int n) {
    if (n <= 11) return d.values[n - 1];
    if (n <= 13) return d.linearDeflection[n - 12];
    if (n <= 15) return d.angularDeflection[n - 14];
    return d.spare[n - 16];
}

ToolChannelRecord* ChannelWithMagazine(long channel) {
    if (channel < 0 || channel >= kToolChannelCount || !HasToolMagazine(static_cast<int>(channel))) return nullptr;
    return GetToolChannel(static_cast<int>(channel));
}

tagAttachList* CursorEntry() {
    ToolChannelRecord* rec = GetToolChannel(g_cursor.channel);
    return rec != nullptr ? qxlGetAttachList(&rec->attachments, g_cursor.id) : nullptr;
}

// `max` counts the source's wide characters; the slot holds at most N - 1 units.
template <size_t N> void CopyToPack(char16_t (&to)[N], const wchar_t* from, size_t max) {
    std::fill(std::begin(to), std::end(to), u'\0');
    size_t n = 0;
    while (n < max && from[n] != L'\0')
        ++n;
    platform::PutUtf16(to, std::wstring_view(from, n));
}

// At most N - 1 units of the slot, as the 16-bit buffer held them.
template <size_t N> void CopyFromPack(wchar_t (&to)[N], const char16_t* from, size_t fromSize) {
    std::fill(std::begin(to), std::end(to), L'\0');
    const std::wstring text = platform::GetUtf16(from, std::min(fromSize, N - 1));
    std::copy(text.begin(), text.end(), to);
}

} // namespace

long guiAddAttachlist(long channel, long id) {
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    if (rec == nullptr) return -1;
    tagAttachList* e = qxlAddAttachList(&rec->attachments, id);
    if (e == nullptr) return -1;
    tagAttachment* fresh = qxlCreateAttachment();
    if (fresh == nullptr) return -1;
    if (e->attachment != nullptr) {
        // The mounted attachment's solids are built from the one being replaced.
        if (rec->current.attachment == e || rec->previous.attachment == e)
            ClearChannelAttachment(static_cast<int>(channel), true);
        qxlDestroyAttachment(e->attachment);
    }
    e->attachment = fresh;
    return 0;
}

long guiDeleteAttachlist(long channel, long id) {
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    if (rec == nullptr) return -1001;
    DeleteAttachment(static_cast<int>(channel), *rec, static_cast<int32_t>(id));
    return 0;
}

long guiDeleteAllAttachlist(long channel) {
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    if (rec == nullptr) return -1001;
    ClearChannelAttachment(static_cast<int>(channel), true);
    if (rec->magazine != nullptr)
        for (tagToolStation* s = rec->magazine->stations; s != nullptr; s = s->next)
            s->attachment = nullptr;
    return qxlAllDeleteAttachList(&rec->attachments);
}

long guiExistAttachlist(long channel, long id) {
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    return rec != nullptr && qxlGetAttachList(&rec->attachments, id) != nullptr ? -1 : 0;
}

long guiGetAttachParams(long channel, long id, tagGUIPackParams* pack) {
    ToolChannelRecord* rec = ChannelWithMagazine(channel);
    if (pack == nullptr || rec == nullptr) return -1;
    const tagAttachList* e = qxlGetAttachList(&rec->attachments, id);
    if (e == nullptr || e->attachment == nullptr || e->attachment->definition == nullptr) return 0;
    tagAttachDef& d = *e->attachment->definition;
    pack->lValue[8] = e->number;
    pack->lValue[9] = d.kind;
    CopyToPack(pack->szText[0], d.name, std::size(d.name));
    for (int n = 1; n <= 15; ++n)
        pack->dValue[n - 1] = Param(d, n);
    for (int k = 0; k < 3; ++k)
        CopyToPack(pack->szPath[k], d.partFiles[k], std::size(d.partFiles[k]));
    return 0;
}

long guiSetAttachParams(long channel, long id, tagGUIPackParams* pack) {
    ToolChannelRecord* rec = ChannelWithMagazine(channel);
    if (pack == nullptr || rec == nullptr) return -1;
    tagAttachList* e = qxlGetAttachList(&rec->attachments, id);
    if (e == nullptr || e->attachment == nullptr || e->attachment->definition == nullptr) return 0;
    tagAttachDef& d = *e->attachment->definition;
    for (int n = 1; n <= kAttachParams; ++n)
        Param(d, n) = 0.0;
    d.kind = pack->lValue[9];
    CopyFromPack(d.name, pack->szText[0], std::size(pack->szText[0]));
    for (int n = 1; n <= 15; ++n)
        Param(d, n) = pack->dValue[n - 1];
    for (int k = 0; k < 3; ++k)
        CopyFromPack(d.partFiles[k], pack->szPath[k], std::size(pack->szPath[k]));
    UpdateToolViewAttachItem(channel, e);
    return 0;
}

long guiSetNextAttachlistItem(long channel, long mode, long id) {
    ToolChannelRecord* rec = GetToolChannel(static_cast<int>(channel));
    tagAttachList* at = nullptr;
    switch (mode) {
    case 1:
        at = rec != nullptr ? rec->attachments : nullptr;
        break;
    case 2:
        if (tagAttachList* e = CursorEntry()) at = e->next;
        if (at != nullptr) channel = g_cursor.channel;
        break;
    case 3:
        at = rec != nullptr ? qxlGetAttachList(&rec->attachments, id) : nullptr;
        break;
    default:
        return CursorEntry() != nullptr ? 0 : -1;
    }
    g_cursor = at != nullptr ? AttachCursor{static_cast<int>(channel), at->number} : AttachCursor{};
    return at != nullptr ? 0 : -1;
}

long guiGetCurAttachlistData(long what, tagGUIPackParams* pack) {
    const tagAttachList* e = CursorEntry();
    if (e == nullptr || pack == nullptr) return -1;
    pack->lValue[0] = 0;
    pack->lValue[3] = 0;
    const tagAttachDef* d = e->attachment != nullptr ? e->attachment->definition : nullptr;
    if (what & 1) {
        pack->lValue[8] = e->number;
        ++pack->lValue[0];
    }
    if ((what & 2) && d != nullptr) {
        pack->lValue[9] = d->kind;
        ++pack->lValue[0];
    }
    if ((what & 4) && d != nullptr) {
        CopyToPack(pack->szText[0], d->name, std::size(d->name));
        ++pack->lValue[3];
    }
    if ((what & 8) && d != nullptr) {
        for (int k = 0; k < 3; ++k)
            CopyToPack(pack->szPath[k], d->partFiles[k], std::size(d->partFiles[k]));
    }
    return 0;
}
