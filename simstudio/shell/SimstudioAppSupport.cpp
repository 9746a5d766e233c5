// The support archive's reads of the kernel and of the application, on the job's worker thread.
#include "simstudio/shell/SimstudioAppSupport.h"

#include "simstudio/shell/NcKernelShell.h"
#include "simstudio/shell/SimstudioApp.h"

#include "nckernel/GuiAxes.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/WrkJigInterface.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "platform/Utf16.h"

#include <memory>

#include <sys/utsname.h>

namespace {

// The two overloads let the callers below pass a text field of either character type.
std::wstring Wide(const char16_t* text, std::size_t max) {
    return platform::GetUtf16(text, max);
}

// Stops at the terminator or after `max` characters, whichever comes first; `text` must not be
// null.
std::wstring Wide(const wchar_t* text, std::size_t max) {
    std::wstring out;
    for (; *text && out.size() < max; ++text) out += *text;
    return out;
}

// Every work, jig and chuck record of every set-up.
std::vector<tagWrkJigInterface> Records(long (*read)(long, long, tagWrkJigInterface*)) {
    // Room for 512 records is made before the read, because the kernel fills the caller's array.
    constexpr long kMost = 512;
    std::vector<tagWrkJigInterface> records(kMost);
    const long n = read(-1, kMost, records.data());
    // A positive count trims the list to the records filled and zero empties it. A negative result
    // keeps all 512, so the caller has to pass over records without a path.
    records.resize(n > 0 ? static_cast<std::size_t>(n) : (n < 0 ? kMost : 0));
    return records;
}

} // namespace

// Both objects are held by reference and must outlive this source.
AppSupportSource::AppSupportSource(CSimstudioApp& app, NcKernelShell& kernel) : m_app(app), m_kernel(kernel) {}

std::wstring AppSupportSource::KernelPath(long kind, long index) {
    return m_kernel.KernelPath(kind, index);
}

long AppSupportSource::MacroLibraryCount() {
    return guiGetMaclibSize();
}

std::wstring AppSupportSource::ProjectPath() {
    return m_app.ProjectPath();
}

// Zero and positive results count as saved, a negative one as failed.
bool AppSupportSource::SaveProject(const std::wstring& path) {
    return m_app.SaveProject(path, 2) >= 0;
}

// A record can give two files, its shape and its jaw. Duplicates are kept: two works with the same
// shape list it twice, and the archive's overwriting copy then writes the same name again.
std::vector<std::wstring> AppSupportSource::WorkJigShapeFiles() {
    std::vector<std::wstring> files;
    for (auto read : {&guiGetWorkParamsWJ, &guiGetJigParamsWJ, &guiGetChuckParamsWJ})
        for (const tagWrkJigInterface& r : Records(read)) {
            if (r.path[0]) files.push_back(Wide(r.path, kWorkPathLen));
            if (r.jawpath[0]) files.push_back(Wide(r.jawpath, kWorkPathLen));
        }
    return files;
}

long AppSupportSource::SaveToolFile(int channel, const std::wstring& path) {
    return guiSaveTolFile(channel, path.c_str());
}

long AppSupportSource::SaveNcProgram(int channel, const std::wstring& path) {
    return guiFileSaveNc(channel, path.c_str());
}

long AppSupportSource::SaveIndexHeadFile(const std::wstring& path) {
    return guiSaveIdxFile(path.c_str());
}

// The flags are those last given to SetModelSaveFlags, or 0 if it was not called.
long AppSupportSource::SaveMachineModel(const std::wstring& path) {
    return guiVmSave(path.c_str(), m_nModelSaveFlags);
}

// The first call of a walk must pass true, the following ones false. The kernel's status comes
// back unchanged, and the archive job ends its walk at the first one that is not 0.
long AppSupportSource::NextAttachment(bool first) {
    return guiSetNextAttachlistItem(0, first ? 1 : 2, 0);
}

void AppSupportSource::AttachmentData(std::uint32_t& type, std::wstring& first, std::wstring& second) {
    auto pack = std::make_unique<tagGUIPackParams>();
    // The outputs are cleared before the read, so a failed read leaves type 0, which the archive
    // job copies nothing for, instead of the previous attachment's data.
    type = 0;
    first.clear();
    second.clear();
    if (guiGetCurAttachlistData(15, pack.get()) != 0) return;
    type = static_cast<std::uint32_t>(pack->lValue[9]);
    first = Wide(pack->szPath[0], 260);
    second = Wide(pack->szPath[1], 260);
}

// The archive job takes a result of 0 or less as the end of the children.
long AppSupportSource::ChildComponent(long component, long index) {
    return guiGetVmChildCompID(component, index);
}

long AppSupportSource::CurrentComponent() {
    return guiGetCurVmCompID();
}

// CurrentComponentShape takes no component number, so this call decides whose shape it reads. It
// changes the kernel's own selection; whoever walks the components must note the old one and set
// it again.
void AppSupportSource::SetCurrentComponent(long component) {
    guiSetCurVmCompID(component);
}

std::wstring AppSupportSource::CurrentComponentShape() {
    auto pack = std::make_unique<tagGUIPackParams>();
    // A failed read and a value that is not positive both give an empty path, which the caller
    // skips.
    if (guiGetVmCompShape(pack.get()) != 0 || pack->lValue[4] <= 0) return std::wstring();
    return Wide(pack->szPath[0], 260);
}

// The archive job calls this once, after its project and file saves and before packing, so it
// takes effect even if the packing then fails.
void AppSupportSource::ClearSaveFlag() {
    guiFileSetSaveFlag(0);
}

long AppSupportSource::MajorVersion() {
    return guiGetMajorVersion();
}

std::wstring SystemVersionLine() {
    struct utsname name {};
    if (::uname(&name) != 0) return std::wstring();
    const std::string text = std::string(name.sysname) + " Version: " + name.release;
    // Each byte is widened by itself, which is right for ASCII text only.
    return std::wstring(text.begin(), text.end());
}
