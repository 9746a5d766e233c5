#include "simstudio/batch/InspectCommands.h"

#include "simstudio/batch/BatchHost.h"
#include "simstudio/batch/BatchText.h"

#include "nckernel/GuiPackParams.h"
#include "platform/Utf16.h"

#include <memory>

namespace QXBATCH {

namespace {

constexpr double kUnset = 1e-10;
constexpr std::uint32_t kThickJobFiles = 0x10;
constexpr std::uint32_t kCutComp = 0x10;
constexpr std::uint32_t kCutCompForced = 0x20;

} // namespace

int CBCEnthick::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() == 0) {
        m_fromKernel = 1;
        return Accept();
    }
    if (!ReadBatchReal(Arg(0), m_thickness) || !(m_thickness > 0)) return Refuse();
    return Accept();
}

int CBCEnthick::Exec() {
    if (RunState() != kStateReady && RunState() != kStateNotApplicable) return CBCommand::Exec();
    if (RunState() == kStateReady) {
        SetDisplayState(kStateRunning);
        if (m_fromKernel) m_thickness = 10 * Host().guiBatchGetEnthick();
        if (m_thickness > 0) return kResultJob;
    }
    return NotApplicable();
}

void CBCEnthick::StartJob(std::uintptr_t, int) {
    IBatchHost& host = Host();
    const std::wstring name = FormatBatchText(L"%s%s%ld%ld__", host.DataFolder().c_str(), L"_qx$thickenstock",
                                              host.RunNumber(), 0L);
    State().BatchJobFlags |= kThickJobFiles;
    if (!host.StartThickCheck(m_thickness, name, BatchMessage::kNextStep)) JobNotStarted();
}

void CBCEnthick::Reset() {
    CBCommand::Reset();
    m_fromKernel = 0;
    m_thickness = 0;
}

int CBCModelComp::ParseComparison(std::size_t first, bool acceptPending) {
    if (ArgCount() < first + 1 || Arg(first).empty()) return Refuse();
    std::wstring path = Arg(first);
    const bool exists = ResolveBatchPath(State(), 1, path);
    if (!exists && !(acceptPending && IsPendingOutputFile(State(), path))) return Refuse();
    if (!FitsKernelPath(path)) return Refuse();
    m_path = path;
    for (std::size_t band = 0; band < 2; ++band) {
        if (ArgCount() < first + 2 + band) break;
        if (!ReadBatchReal(Arg(first + 1 + band), m_tolerance[band])) return Refuse();
        m_given |= static_cast<std::int16_t>(1 << band);
    }
    if (ArgCount() >= first + 6) {
        if (!ReadPoint(first + 3, m_point)) return Refuse();
        m_pointFlag = 1;
    }
    return Accept();
}

int CBCModelComp::Parse() {
    SetErrorNumber(kErrBadArguments);
    return ParseComparison(0, true);
}

int CBCModelCompEx::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 2 || !ReadItemNumber(0, 8, m_target)) return Refuse();
    return ParseComparison(1, false);
}

int CBCModelComp::Exec() {
    if (RunState() == kStateNotApplicable) return NotApplicable();
    if (!BeginExec()) return CBCommand::Exec();
    IBatchHost& host = Host();
    auto pack = std::make_unique<tagGUIPackParams>();
    host.guiGetModelComp(pack.get());
    double minimum = 0;
    host.guiGetMinTolModelComp(&minimum);
    bool anySet = false;
    bool pass = true;
    for (int band = 0; band < 2; ++band) {
        const double* levels = &pack->dValue[3 * band];
        const bool given = m_given & (1 << band);
        const double first = given ? m_tolerance[band] : levels[0];
        if (first <= kUnset) continue;
        anySet = true;
        if (first < minimum) pass = false;
        if (!given && levels[1] > kUnset) {
            if (levels[0] > levels[1]) pass = false;
            if (levels[2] > kUnset && levels[1] > levels[2]) pass = false;
        }
    }
    if (!anySet || !pass) return NotApplicable();
    return kResultJobWait;
}

void CBCModelComp::StartJob(std::uintptr_t, int) {
    IBatchHost& host = Host();
    host.guiSetTargetIDModelComp(m_target);
    auto pack = std::make_unique<tagGUIPackParams>();
    platform::PutUtf16(pack->szPath[0], m_path);
    pack->lValue[4] = 1; // a design file is given
    if (m_pointFlag) {
        pack->lValue[0] = 1;
        PackIntSlot(*pack, 0) = 2; // placement at the entered point
        pack->dValueEx[18] = m_point.x;
        pack->dValueEx[19] = m_point.y;
        pack->dValueEx[20] = m_point.z;
    }
    // A design model the kernel could not load leaves nothing to compare the stock with.
    if (host.guiSetDesignModelComp(pack.get()) < 0) {
        JobNotStarted();
        return;
    }
    if (m_given) {
        *pack = tagGUIPackParams{};
        host.guiGetModelComp(pack.get());
        for (int band = 0; band < 2; ++band) {
            if (!(m_given & (1 << band))) continue;
            pack->dValue[3 * band] = m_tolerance[band];
            pack->dValue[3 * band + 1] = pack->dValue[3 * band + 2] = 0;
        }
        if (pack->bFlag[3]) host.guiSetAreaModelComp(0, PackIntSlot(*pack, 1), nullptr, nullptr);
        host.guiSetTolModelComp(pack.get());
    }
    if (!host.StartModelComp(BatchMessage::kNextStep)) JobNotStarted();
}

void CBCModelComp::Reset() {
    CBCommand::Reset();
    m_target = 0;
    m_tolerance[0] = m_tolerance[1] = 0;
    m_given = 0;
    m_point = qxpos{};
    m_pointFlag = 0;
    m_path.clear();
}

int CBCCutVolume::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    BatchState& state = State();
    state.BatchFlags = WithBits(state.BatchFlags, kBatchCutVolume, m_switch);
    if (Host().guiBatchSetCutVolume(m_switch) != 0) return NotApplicable();
    Batch().EchoOnOff(Code(), m_switch);
    return CBCommand::Exec();
}

void CBCCutComp::Apply() {
    IBatchHost& host = Host();
    std::uint32_t word = host.SimSettingWord(1);
    word = WithBits(word, kCutComp, m_switch);
    if ((word & kCutCompForced) && !(word & kCutComp)) word |= kCutComp;
    host.SetSimSettingGroup1(word, kCutComp);
}

int CBCHolderSize::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1 || !ReadBatchReal(Arg(0), m_size) || !(m_size > 0)) return Refuse();
    if (ArgCount() >= 2 && (!ReadBatchReal(Arg(1), m_second) || !(m_second > kUnset))) return Refuse();
    return Accept();
}

int CBCHolderSize::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    IBatchHost& host = Host();
    const std::wstring format =
        L"$  " + BatchText(20118) + L" " + BatchText(20090) + L":" + host.LengthFormat();
    Batch().WriteLog(FormatBatchText(format.c_str(), m_size));
    if (host.guiBatchSetHolderSize(m_size, m_second) < 0) return NotApplicable();
    return CBCommand::Exec();
}

void CBCHolderSize::Reset() {
    CBCommand::Reset();
    m_size = m_second = 0;
}

} // namespace QXBATCH
