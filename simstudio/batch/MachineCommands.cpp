#include "simstudio/batch/MachineCommands.h"

#include "simstudio/batch/BatchHost.h"

#include "common/QxFilePath.h"

namespace QXBATCH {

int CBCLoadMachine::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1 || !ReadPath(0, 1, m_path) || !FitsKernelPath(m_path)) return Refuse();
    return Accept();
}

int CBCLoadMachine::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    if (Host().OpenMachineFile(m_path) < 0) return FailBatch();
    return CBCommand::Exec();
}

void CBCLoadMachine::Reset() {
    CBCommand::Reset();
    m_path.clear();
}

int CBCLoadToolset::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1 || !ReadPath(0, 1, m_path) || !FitsKernelPath(m_path)) return Refuse();
    CQxFilePath fp;
    fp.SetPath(m_path.c_str());
    if (fp.GetExtensionNoDot().empty()) return Refuse();
    return Accept();
}

int CBCLoadToolset::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    CQxFilePath fp;
    fp.SetPath(m_path.c_str());
    if (Host().LoadToolFileAndRefresh(0, m_path, fp.GetExtensionNoDot(), 0) < 0) return FailBatch();
    return CBCommand::Exec();
}

int CBCSetTool::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1 || Arg(0).empty() || Arg(0)[0] != L'T') return Refuse();
    long n = 0;
    if (!ReadBatchLong(Arg(0).substr(1), n) || n < 0) return Refuse();
    m_tool = n;
    SetErrorNumber(0);
    if (ArgCount() >= 2 && !Arg(1).empty() && Arg(1)[0] == L'C') {
        long c = -1;
        m_colourFlag = 1;
        if (!ReadBatchLong(Arg(1).substr(1), c) || c < 0 || c > 11) {
            m_colourFlag = 0;
            SetErrorNumber(kErrBadArguments);
            return Refuse();
        }
        m_colour = c;
    }
    return 1;
}

int CBCSetTool::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    BatchState& state = State();
    if (m_tool > 0) {
        state.BatchFlags |= kBatchShowTool;
        state.BatchToolNumber = static_cast<std::int32_t>(m_tool);
    } else {
        state.BatchFlags &= ~static_cast<std::uint32_t>(kBatchShowTool);
        state.BatchToolNumber = 0;
    }
    Host().guiBatchSetToolColor(m_colourFlag, m_colour);
    return CBCommand::Exec();
}

void CBCSetTool::Reset() {
    CBCommand::Reset();
    m_tool = 0;
    m_colour = -1;
    m_colourFlag = 0;
}

int CBCSaveWork::ParseSave(std::size_t first, long limit) {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < first + 1) return Refuse();
    if (limit > 0 && !ReadItemNumber(0, limit, m_work)) return Refuse();
    if (!ReadPath(first, 0, m_path) || !FitsKernelPath(m_path)) return Refuse();
    AddPendingOutputFile(State(), m_path);
    return Accept();
}

int CBCSaveWork::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    // The kernel never sees such a target, so the reason is told here.
    if (!IsReplaceableTarget(m_path)) {
        Batch().PostBatchMessage(kErrStockFileNotWritten, m_path);
        return FailBatch();
    }
    // The writer follows the file's extension: STL and DXF outputs of the stock, a work file otherwise.
    const std::unique_ptr<CSaveWrk> writer = MakeStockWriter(StockOutputTypeOfPath(m_path), Host(), 0);
    if (writer->Save(m_work, m_path.c_str()) != 0) return FailBatch();
    Batch().NoteWritten(m_path);
    return CBCommand::Exec();
}

void CBCSaveWork::Reset() {
    CBCommand::Reset();
    m_work = 0;
    m_path.clear();
}

} // namespace QXBATCH
