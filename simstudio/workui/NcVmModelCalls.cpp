#include "simstudio/workui/NcVmModelCalls.h"

#include "nckernel/GuiMessages.h"
#include "nckernel/GuiVmAxes.h"
#include "nckernel/GuiVmMotion.h"
#include "platform/Utf16.h"

#include <memory>

namespace {
// The kernel's name buffers hold 256 characters.
constexpr int kNameChars = 256;

std::wstring SlotText(const char16_t* slot, std::size_t capacity) {
    return platform::GetUtf16(slot, capacity);
}
} // namespace

long NcVmModelCalls::guiGetVmMachineName(std::wstring& name) {
    wchar_t buffer[kNameChars] = {};
    const long r = ::guiGetVmMachineName(buffer);
    name = r == 0 ? std::wstring(buffer) : std::wstring();
    return r;
}
long NcVmModelCalls::guiGetVmCompName(long id, std::wstring& name) {
    wchar_t buffer[kNameChars] = {};
    const long r = ::guiGetVmCompName(id, buffer);
    name = r == 0 ? std::wstring(buffer) : std::wstring();
    return r;
}
long NcVmModelCalls::guiGetVmChildCompID(long id, long index) {
    return ::guiGetVmChildCompID(id, index);
}
long NcVmModelCalls::guiGetVmSpecChildCompID(long id, long setPoint, long index) {
    return ::guiGetVmSpecChildCompID(id, setPoint, index);
}
long NcVmModelCalls::guiGetVmCompSetSpecCnt(long id) {
    return ::guiGetVmCompSetSpecCnt(id);
}
long NcVmModelCalls::guiGetVmGroupEntryInfo(long n, long* id, long* kind) {
    return ::guiGetVmGroupEntryInfo(n, id, kind);
}
long NcVmModelCalls::guiAddVmComp(long parentId) {
    return ::guiAddVmComp(parentId);
}
long NcVmModelCalls::guiDeleteVmComp(long id) {
    return ::guiDeleteVmComp(id);
}
long NcVmModelCalls::guiIsSpecComp(long id) {
    return ::guiIsSpecComp(id);
}
long NcVmModelCalls::guiSetCurVmCompID(long id) {
    return ::guiSetCurVmCompID(id);
}
long NcVmModelCalls::guiGetCurVmCompID() {
    return ::guiGetCurVmCompID();
}
long NcVmModelCalls::guiSetHiLightVmComp() {
    return ::guiSetHiLightVmComp();
}
long NcVmModelCalls::guiGetVmCompProperty(tagGUIVmCompProperty* property) {
    return ::guiGetVmCompProperty(property);
}
long NcVmModelCalls::guiGetVmCompMchPos(tagGUIVmCompProperty* property) {
    return ::guiGetVmCompMchPos(property);
}
long NcVmModelCalls::guiGetVmProperty(tagGUIPackParams* pack) {
    return ::guiGetVmProperty(pack);
}
long NcVmModelCalls::guiSetVmProperty(const wchar_t* text, long kind) {
    return ::guiSetVmProperty(text, kind);
}
long NcVmModelCalls::guiSetVmCompProperty(long id, const wchar_t* text, long kind) {
    return ::guiSetVmCompProperty(id, text, kind);
}
long NcVmModelCalls::guiSetVmCompShape(long id, const tagGUIPackParams* pack) {
    return ::guiSetVmCompShape(id, pack);
}
void NcVmModelCalls::guiSetMessageID(long code, long value) {
    ::guiSetMessageID(code, value);
}
long NcVmModelCalls::guiVmJogMove(long axis, long direction) {
    return ::guiVmJogMove(axis, direction);
}
long NcVmModelCalls::guiGetMoveAxisList(VmAxisList& list) {
    list = VmAxisList{};
    tagGUIVmMoveAxisList views{};
    const long r = ::guiGetMoveAxisList(&views);
    if (r != 0 || views.directions == nullptr) return r != 0 ? r : -1;
    for (int i = 0; i < 15; ++i) {
        list.directions[i] = views.directions[i];
        if (views.names != nullptr && views.names[i] != nullptr) list.names[i] = views.names[i];
        if (views.values != nullptr) list.values[i] = views.values[i];
    }
    return 0;
}
std::wstring NcVmModelCalls::MoveDirName(long code) {
    auto pack = std::make_unique<tagGUIPackParams>();
    *pack = tagGUIPackParams{};
    if (::guiGetMoveDirType(pack.get()) != 0) return {};
    for (int n = 0; n < pack->lValue[0] && n < 32; ++n)
        if (pack->lValue[8 + n] == code) return SlotText(pack->szText[n], 256);
    return {};
}
void NcVmModelCalls::guiSetVmOptionRender(long mode) {
    ::guiSetVmOptionRender(mode);
}
long NcVmModelCalls::guiInitVmErrCheck(tagGUIPackParams* pack) {
    return ::guiInitVmErrCheck(pack);
}
long NcVmModelCalls::guiClearVmErrList() {
    return ::guiClearVmErrList();
}
long NcVmModelCalls::guiVmErrCheck() {
    return ::guiVmErrCheck();
}
long NcVmModelCalls::guiGetVmErrListCount(long kind) {
    return ::guiGetVmErrListCount(kind);
}
const tagGUIVmErrCheckMess* NcVmModelCalls::guiGetVmErrList(long n) {
    return ::guiGetVmErrList(n);
}
