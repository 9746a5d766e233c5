// The records of the macro debugger as the interactive program receives them, and their files.

#include "nckernel/MacroDebugRecords.h"

#include "common/QxFile.h"
#include "nckernel/cnc/CNC.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/reports/ReportText.h"

#include <cwchar>

namespace {

const MacroBlockRecord& BlockOf(const MDBGRecords& r, int32_t ibn) {
    static const MacroBlockRecord none;
    const auto it = r.blocks.find(ibn);
    return it == r.blocks.end() ? none : it->second;
}

// Opens for writing (truncating, text mode, code page 932).
bool Open(CQxFile& file, const std::wstring& path) {
    return CQxFile::OpenMode(file, path.c_str(), 1) == 0;
}

std::wstring Number(double v) {
    wchar_t buffer[400];
    const int n = std::swprintf(buffer, 400, L"%f", v);
    return n > 0 ? std::wstring(buffer, static_cast<size_t>(n)) : std::wstring();
}

} // namespace

void MDBGRecords::Clear() {
    *this = MDBGRecords{};
    calls.push_back({L"main", 0, true});
}

const MacroVarMap& MDBGRecords::GetRecord(int type) const {
    if (type == 1) return assigns;
    if (type == 2) return references;
    return accesses;
}

std::vector<std::pair<std::wstring, int>> MDBGRecords::GetVarAttrs() const {
    std::vector<std::pair<std::wstring, int>> out;
    for (const auto& [name, records] : accesses)
        out.emplace_back(name, (assigns.count(name) ? 1 : 0) | (references.count(name) ? 2 : 0));
    return out;
}

bool MDBGRecords::OutputAssigns(const std::wstring& path) const {
    CQxFile file(932);
    if (!Open(file, path)) return false;
    WriteFileLine(file, L"output stores");
    WriteFileLine(file, L"var name,ibn,nest,value,block");
    for (const auto& [name, records] : assigns) {
        for (const MacroVarRecord& r : records) {
            const MacroBlockRecord& b = BlockOf(*this, r.ibn);
            WriteFileLine(file, CsvField(name) + L"," + std::to_wstring(r.ibn) + L"," +
                                    std::to_wstring(b.nest) + L"," + Number(r.value) + L"," +
                                    CsvField(b.text));
        }
        WriteFileLine(file, L"");
    }
    return file.Close();
}

bool MDBGRecords::OutputVariablesList(const std::wstring& path) const {
    CQxFile file(932);
    if (!Open(file, path)) return false;
    WriteFileLine(file, L"var name,attr");
    for (const auto& [name, attr] : GetVarAttrs())
        WriteFileLine(file, CsvField(name) + L"," + ((attr & 1) ? L"A" : L"") + ((attr & 2) ? L"R" : L""));
    return file.Close();
}

bool MDBGRecords::OutputCalls(const std::wstring& path, bool withReturns) const {
    CQxFile file(932);
    if (!Open(file, path)) return false;
    WriteFileLine(file, L"output calls");
    std::wstring indent;
    for (const MacroCallRecord& c : calls) {
        if (c.isCall)
            indent += L'+';
        else if (!indent.empty())
            indent.pop_back();
        if (c.isCall || withReturns)
            WriteFileLine(file, CleanReportText(indent + c.name + L" < [" + std::to_wstring(c.ibn) + L"] " +
                                                BlockOf(*this, c.ibn).text));
    }
    return file.Close();
}

bool MDBGRecords::OutputCallsList(const std::wstring& path) const {
    CQxFile file(932);
    if (!Open(file, path)) return false;
    WriteFileLine(file, L"output calls list");
    std::set<std::wstring> names;
    for (const MacroCallRecord& c : calls)
        names.insert(c.name);
    for (const std::wstring& name : names)
        WriteFileLine(file, CleanReportText(name));
    return file.Close();
}

bool guiGetMDBGRecords(MDBGRecords& out) {
    // The worker records under the kernel lock while a program runs.
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    const CNC* cnc = GetActiveCnc();
    if (cnc == nullptr) return false;
    out = cnc->Recorder.Records;
    return true;
}

bool guiSetMacroRecorderObj(long blockCounter) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    CNC* cnc = GetActiveCnc();
    return cnc != nullptr && cnc->Recorder.SelectBlock(blockCounter);
}

const wchar_t* guiGetMacroRecorderObj(long* out) {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    const CNC* cnc = GetActiveCnc();
    if (cnc == nullptr) return nullptr;
    if (out) *out = 0;
    return cnc->Recorder.SelectedBlockText();
}
