// The machine's index-head library (the attachment lists of tool channel 0): IDX file load and save,
// the library name of the machine definition, and the index-head preview's set-up.
#include "nckernel/GuiFiles.h"

#include "common/QxFormat.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/guiapi/GuiFilesInternal.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiIndexHead.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/machinedef/IndexHeads.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/PreviewHelpers.h"
#include "platform/FileSystem.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>

namespace {

constexpr int kIdxPathKind = 6;
constexpr long kOpenFailed = -1005;

tagAttachment* g_previewAttachment = nullptr;

constexpr double kHeadDegree = std::numbers::pi / 180.0;

// The tool point (0..2) and tool direction (3..5) the preview draws, and for the universal heads with
// a second axis that axis's line (9: angle about X, 10..12: origin). False for a type without them.
bool ComputePreviewTool(int32_t type, const double* p, double* out) {
    auto set = [out](int at, double x, double y, double z) {
        out[at] = x, out[at + 1] = y, out[at + 2] = z;
    };
    switch (type) {
    case kAttachStdType1:
        set(0, p[0], 0, -p[2]);
        set(3, 1, 0, 0);
        return true;
    case kAttachStdType2: {
        const double a = p[4] * kHeadDegree;
        set(0, p[3] * std::cos(a), 0, -(p[3] * std::sin(a) + p[2]));
        set(3, std::cos(-a), 0, std::sin(-a));
        return true;
    }
    case kAttachStl:
    case kAttachStep:
        set(0, p[0], p[1], p[2]);
        set(3, p[3], p[4], -p[5]);
        return true;
    case kAttachStdStl:
    case kAttachStdBox:
    case kAttachStdCyl:
    case kAttachStdStep:
        set(0, 0, 0, 0);
        set(3, -std::sin(p[10] * kHeadDegree), 0, -std::cos(p[10] * kHeadDegree));
        return true;
    case kAttachUniversal:
    case kAttachUniversalStep:
        set(0, 0, 0, -(p[0] + p[1]));
        set(3, 0, 0, -1);
        return true;
    case kAttachUnivPdif:
    case kAttachUnivPdifStep:
        set(0, 0, p[3], -(p[0] + p[1]));
        set(3, 0, 0, -1);
        return true;
    case kAttachUnivEx:
    case kAttachUnivExStep: {
        set(0, p[0], p[1], -p[2]);
        tagSLm4x4s rx{}, ry{}, rz{}, turn{};
        slM4x4pRotX(&rx, -p[6] * kHeadDegree);
        slM4x4pRotY(&ry, p[7] * kHeadDegree);
        slM4x4pRotZ(&rz, -p[8] * kHeadDegree);
        slM4x4pConcate(&turn, &rx, &ry);
        slM4x4pConcate(&turn, &turn, &rz);
        const qxpos d = slMultiM3x3(qxpos{0, 0, -1}, &turn);
        set(3, d.x, d.y, d.z);
        out[9] = -p[9];
        set(10, p[3], p[4], -p[5]);
        return true;
    }
    default:
        return false;
    }
}

void RecordSaveFailure(long result) {
    wchar_t text[64];
    FormatWideString(text, 64, L"API Err : %ld", result);
    SetMessageWordText(text);
    SetMessageOrigin(0x020001A5);
}

} // namespace

tagAttachment*& IndexHeadPreviewAttachment() {
    return g_previewAttachment;
}

long SetIndexHeadPreview(long type, const double values[15], const std::wstring paths[3], long build) {
    tagAttachment* a = g_previewAttachment;
    if (a == nullptr) return 0;
    double tool[kIndexHeadPreviewParams];
    std::copy_n(IndexHeadPreviewParams(), kIndexHeadPreviewParams, tool);
    if (!ComputePreviewTool(static_cast<int32_t>(type), values, tool)) return -1;
    // Nothing to store into: the tool library's own code for such an attachment.
    if (a->definition == nullptr || a->placement == nullptr) return qxlBuildAttachmentParam(a);
    std::copy_n(tool, kIndexHeadPreviewParams, IndexHeadPreviewParams());
    tagAttachDef& d = *a->definition;
    d.kind = static_cast<int32_t>(type);
    // The fifteen values: the eleven shape values, then the linear and the angular deflections.
    std::copy_n(values, 11, d.values);
    std::copy_n(values + 11, 2, d.linearDeflection);
    std::copy_n(values + 13, 2, d.angularDeflection);
    for (int k = 0; k < 3; ++k) {
        const size_t n = std::min<size_t>(paths[k].size(), 259);
        std::copy_n(paths[k].c_str(), n, d.partFiles[k]);
        d.partFiles[k][n] = 0;
    }
    if (build != 0)
        if (const long built = qxlBuildAttachmentFacet(a); built != 0) return built;
    return qxlBuildAttachmentParam(a);
}

long guiLoadIdxFile(const wchar_t* path) {
    if (GetEditionBits() & kEditionVorn) {
        PostNcMessage(-2535, 0, 0x160, 0);
        LinkStationAttachments(0);
        return 0;
    }
    const std::wstring kept = path != nullptr ? path : L"";
    // A path cut to its slot would name another file: it is one that cannot be opened.
    const bool fits = FitsPathSlot(kept);
    if (fits) SetKernelPath(kIdxPathKind, 0, kept, kPathStore | kPathDeriveFolder);
    ClearChannelAttachment(0, true);
    ToolChannelRecord* rec = GetToolChannel(0);
    if (rec->attachments != nullptr) {
        qxlAllDeleteAttachList(&rec->attachments);
        rec->attachments = nullptr;
    }
    long result = fits ? qxlLoadAttachList(&rec->attachments, kept.c_str()) : kOpenFailed;
    if (result == 0) {
        LinkStationAttachments(0);
        return 0;
    }
    if (result == kOpenFailed) {
        SetMessageWordText(kept);
        SetMessageOrigin(0x010001A5);
        SetKernelPath(kIdxPathKind, 0, L"", kPathStore);
        result = -3;
    } else {
        result = -1;
    }
    PostNcMessage(-1984, result, 0x01000160, 1);
    LinkStationAttachments(0);
    return result;
}

long guiSaveIdxFile(const wchar_t* path) {
    if (path == nullptr || *path == 0) {
        RecordSaveFailure(-1001);
        return 0;
    }
    // Written beside the target and renamed over it: a failed save leaves the old file as it was
    // (removing it first would lose it). Part files are stored relative to the same folder.
    const std::wstring target = path;
    const std::wstring sibling = target + L".~sav";
    ToolChannelRecord* rec = GetToolChannel(0);
    long result = qxlSaveAttachList(&rec->attachments, sibling.c_str());
    if (result >= 0) {
        std::error_code ec;
        std::filesystem::rename(platform::NativePath(sibling), platform::NativePath(target), ec);
        if (ec) result = -1005;
    }
    if (result < 0) {
        platform::RemoveFile(sibling);
        RecordSaveFailure(result);
    }
    return 0;
}

long guiSetPreviewIdxhead(tagGUIPackParams* pack, int build) {
    if (pack == nullptr) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const std::wstring paths[3] = {PackPathAt(*pack, 0), PackPathAt(*pack, 1), PackPathAt(*pack, 2)};
    return SetIndexHeadPreview(pack->lValue[9], pack->dValue, paths, build);
}

long guiManuSetIdxhead(long number) {
    // The head change writes motion records and moves the model, which the drawing reads.
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    ChangeIndexHead(number, nullptr);
    return 0;
}

long guiGetIdxheadLibName(wchar_t* name) {
    if (name == nullptr) return -1;
    const std::wstring& lib = GetNcMachineSettings().indexHeadLibrary;
    CopyWideText(name, 260, lib);
    return lib.empty() ? 1 : 0;
}
