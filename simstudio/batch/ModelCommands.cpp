#include "simstudio/batch/ModelCommands.h"

#include "simstudio/batch/BatchHost.h"

namespace QXBATCH {

namespace {

constexpr std::uint32_t kModelCollisionCheck = 0x800000;

} // namespace

int CBCLoadVM::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1) return Refuse();
    if (BatchWordEquals(Arg(0), L"off")) {
        m_switch = 0;
        return Accept();
    }
    if (!BatchWordEquals(Arg(0), L"on") || ArgCount() < 2 || !ReadPath(1, 1, m_path) ||
        !FitsKernelPath(m_path))
        return Refuse();
    m_switch = 1;
    return Accept();
}

int CBCLoadVM::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    IBatchHost& host = Host();
    if (m_switch) {
        if (host.LoadMachineModel(m_path) < 0) return FailBatch();
    } else {
        host.UnloadMachineModel();
        host.RedrawViews();
    }
    return CBCommand::Exec();
}

void CBCLoadVM::Reset() {
    CBCommand::Reset();
    m_switch = 0;
    m_path.clear();
}

int CBCSetWorkVM::Parse() {
    SetErrorNumber(kErrBadArguments);
    // The three numbers have no effect; only the model file after them counts. A model file that
    // cannot be taken is refused: passed as none it would clear the work's model, and the
    // machine-model check would go on without the work the line named.
    if (ArgCount() >= 4 && !Arg(3).empty()) {
        std::wstring path = Arg(3);
        if (!ResolveBatchPath(State(), 1, path) || !FitsKernelPath(path)) return Refuse();
        m_path = path;
        m_fileFlag = 1;
    }
    return Accept();
}

int CBCSetWorkVM::Exec() {
    if (BeginExec()) Host().guiBatchSetWorkVM(m_fileFlag, m_path.c_str());
    return CBCommand::Exec();
}

void CBCSetWorkVM::Reset() {
    CBCommand::Reset();
    m_fileFlag = 0;
    m_path.clear();
}

int CBCSetStlWorkVM::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1 || !ReadPath(0, 1, m_path) || !FitsKernelPath(m_path)) return Refuse();
    return Accept();
}

int CBCSetStlWorkVM::Exec() {
    if (BeginExec()) Host().guiBatchSetWorkVM(1, m_path.c_str());
    return CBCommand::Exec();
}

void CBCSetStlWorkVM::Reset() {
    CBCommand::Reset();
    m_path.clear();
}

void CBCShowVM::Apply() {
    if (Host().MachineModelLoaded()) Host().ShowMachineModelInActiveView(m_switch);
}

void CBCCollisionCheckVM::Apply() {
    IBatchHost& host = Host();
    if (!host.MachineModelLoaded()) return;
    std::uint32_t word = host.SimSettingWord(1);
    word = WithBits(word, kModelCollisionCheck, m_switch);
    host.SetSimSettingGroup1(word, kModelCollisionCheck);
}

} // namespace QXBATCH
