// The sample work-holding definitions the jig library dialog offers: the work-jig file beside the
// machine file, walked kind by kind.
#include "nckernel/GuiWorkSetup.h"

#include <algorithm>
#include <cstring>

#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "toolform/qxlcwjshape.h"
#include "toolform/qxlworkjig.h"

namespace {

constexpr long kLoadFailedOrigin = 0x200017D;

// Owned here: created by guiInitSampleWJ and released through qxlDestroyWorkJig.
tagWorkJig* g_samples = nullptr;
// Borrowed pointer into one of g_samples' chains, so it is cleared before the library is
// destroyed; otherwise the next walk would follow freed entries.
tagCwjDef* g_cursor = nullptr;

uint32_t ShapeType(const tagCwjDef* d) {
    return d->code & 0xFFFF;
}

// Any kind other than 1 or 2 selects the chucks.
tagCwjDef* Chain(long kind) {
    if (g_samples == nullptr) return nullptr;
    if (kind == 1) return g_samples->stocks;
    if (kind == 2) return g_samples->jigs;
    return g_samples->chucks;
}

} // namespace

long guiInitSampleWJ() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    g_cursor = nullptr;
    g_samples = qxlDestroyWorkJig(g_samples);
    g_samples = qxlCreateWorkJig();
    if (g_samples == nullptr) return 0;
    const std::wstring path = MachineFileWithExtension(L"cwj");
    const int result = qxlLoadWorkJig(g_samples, path.c_str());
    g_samples->reserved = nullptr;
    // Code -1005 counts as success and posts no message. After any other negative result g_samples
    // stays allocated, so later walks and lookups still run on whatever it holds.
    if (result >= 0 || result == -1005) return 0;
    PostNcMessage(-1960, 0, kLoadFailedOrigin, 1);
    return result;
}

void guiTermSampleWJ() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    g_cursor = nullptr;
    g_samples = qxlDestroyWorkJig(g_samples);
}

void guiResetSampleWJ(long kind) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    g_cursor = Chain(kind);
}

// Needs guiResetSampleWJ first to place the cursor; returns 1 per match and 0 at the end of the
// chain, where lValue[3] stays 0.
long guiGetNextSampleWJ(long shapeType, tagGUIPackParams* pack) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (pack != nullptr) pack->lValue[3] = 0;
    // A shapeType of -1 accepts every entry. Otherwise only the low 16 bits of the code count:
    // code 0x10083 matches shapeType 0x83.
    while (g_cursor != nullptr && shapeType != -1 && ShapeType(g_cursor) != static_cast<uint32_t>(shapeType))
        g_cursor = g_cursor->next;
    if (g_cursor == nullptr) return 0;
    if (pack != nullptr) {
        SetPackTextAt(*pack, 0, g_cursor->id);
        SetPackTextAt(*pack, 1, g_cursor->name);
        pack->lValue[3] = 2;
    }
    // Step past the entry just returned, or the next call would return it again.
    g_cursor = g_cursor->next;
    return 1;
}

long guiGetSampleWJ(long kind, const wchar_t* name, long length, tagGUIPackParams* pack) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    if (g_samples == nullptr || name == nullptr || length <= 0) return 0;
    wchar_t id[16] = {};
    // The name need not be terminated, as length bounds the read. With length 20, 14 characters
    // are copied and the last two elements stay zero.
    const size_t n = std::min<size_t>(static_cast<size_t>(length), 14);
    for (size_t i = 0; i < n && name[i] != 0; ++i)
        id[i] = name[i];
    if (id[0] == L'\n') return 0; // a lookup, never a request for a new ID
    tagCwjDef* d = kind == 1   ? qxlGetStock(g_samples, id, 16)
                   : kind == 2 ? qxlGetJig(g_samples, id, 16)
                               : qxlGetChuck(g_samples, id, 16);
    if (d == nullptr) return 0;
    if (pack == nullptr) return 1;
    // Cleared only once a definition is found, so a failed lookup leaves the caller's pack
    // untouched.
    std::memset(static_cast<void*>(pack), 0, sizeof(*pack));
    pack->lValue[8] = static_cast<int32_t>(ShapeType(d));
    pack->lValue[0] = 1;
    // Bit 0x80 marks a shape described by a file path; the others hand over numeric parameters in
    // dValue instead.
    if ((d->code & 0x80) != 0) {
        SetPackPathAt(*pack, 0, d->path);
        pack->lValue[4] = 1;
    } else {
        qxlConvShapeParams(static_cast<long>(d->code), pack->dValue, d->params, 0);
        pack->lValue[2] = 13;
    }
    return 1;
}
