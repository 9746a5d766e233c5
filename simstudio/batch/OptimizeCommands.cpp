#include "simstudio/batch/OptimizeCommands.h"

#include "simstudio/batch/BatchHost.h"
#include "simstudio/batch/BatchText.h"

#include "platform/FileSystem.h"

#include <cmath>

namespace QXBATCH {

namespace {

enum OptimizeBit : std::int16_t { kOptTool = 1, kOptFeed = 2, kOptZ = 4, kOptH = 8, kOptFormat = 16 };

struct OptimizeWord {
    const wchar_t* word;
    std::int16_t mode;
};

constexpr OptimizeWord kOptimizeWords[] = {
    {L"off", 0},      {L"tool", 1},      {L"f&tool", 3},    {L"z&tool", 5},      {L"h&tool", 9},
    {L"f&z&tool", 7}, {L"f&h&tool", 11}, {L"z&h&tool", 13}, {L"f&z&h&tool", 15},
};

constexpr long kLastAttachmentList = 2999;

// Reads arguments [first, first + count) as numbers.
bool ReadValues(const CBCommand& command, std::size_t first, double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!ReadBatchReal(command.Arguments()[first + i], values[i])) return false;
    return true;
}

} // namespace

int CBCOptimize::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1) return Refuse();
    const OptimizeWord* found = nullptr;
    for (const OptimizeWord& w : kOptimizeWords)
        if (BatchWordEquals(Arg(0), w.word)) found = &w;
    if (!found) return Refuse();
    m_mode = found->mode;
    if (m_mode == kOptTool && ArgCount() >= 3 && BatchWordEquals(Arg(1), L"fm")) {
        long list = 0;
        if (ReadBatchLong(Arg(2), list) && list >= 0 && list <= kLastAttachmentList) {
            m_mode = kOptFormat;
            m_list = list;
        }
    }
    return Accept();
}

int CBCOptimize::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    IBatchHost& host = Host();
    std::wstring items;
    bool on = false;
    auto append = [&](std::uint32_t id) {
        items += BatchText(id) + L", ";
        on = true;
    };
    host.guiSetOptF((m_mode & kOptFeed) ? 1 : 0);
    if (m_mode & kOptFeed) append(20234);
    host.guiSetOptZ((m_mode & kOptZ) ? 1 : 0);
    if (m_mode & kOptZ) append(20119);
    host.guiSetOptH((m_mode & kOptH) ? 1 : 0);
    if (m_mode & kOptH) append(20118);
    host.guiSetOptT((m_mode & kOptTool) ? 1 : 0);
    if (m_mode & kOptTool) append(20117);
    if (m_mode & kOptFormat) {
        const int exists = host.guiBatchSetOptimizeFMT(m_list);
        host.guiSetOptFMT(exists);
        if (exists) append(20125);
    } else {
        host.guiSetOptFMT(0);
    }
    host.guiBatchSetOptimize(on ? 1 : 0);
    while (!items.empty() && (items.back() == L',' || items.back() == L' '))
        items.pop_back();
    if (!items.empty()) items = L"(" + items + L")";
    Batch().WriteLog(FormatBatchText(L"$  %s%s %s", BatchText(20061).c_str(), items.c_str(),
                                     BatchText(on ? 2415 : 2416).c_str()));
    return CBCommand::Exec();
}

void CBCOptimize::Reset() {
    CBCommand::Reset();
    m_mode = 0;
    m_list = -1;
}

int CBCChoiceCommand::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1) return Refuse();
    const wchar_t* const* words = Words();
    for (std::int16_t i = 0; words[i]; ++i) {
        if (BatchWordEquals(Arg(0), words[i])) {
            m_choice = i;
            return Accept();
        }
    }
    return Refuse();
}

void CBCChoiceCommand::Reset() {
    CBCommand::Reset();
    m_choice = 0;
}

const wchar_t* const* CBCOutFile::Words() const {
    static const wchar_t* const words[] = {L"*.opt", L"tapeout.nc", nullptr};
    return words;
}

int CBCOutFile::Exec() {
    if (BeginExec()) Host().guiSetOptmsTapeout(m_choice);
    return CBCommand::Exec();
}

const wchar_t* const* CBCOutForm::Words() const {
    static const wchar_t* const words[] = {L"withoutdot", L"withdot", nullptr};
    return words;
}

int CBCOutForm::Exec() {
    if (BeginExec()) Host().guiSetOptmsPeriodout(m_choice);
    return CBCommand::Exec();
}

const wchar_t* const* CBCOptimizeF::Words() const {
    static const wchar_t* const words[] = {L"calculate", L"specify_f", L"ncdata_f", nullptr};
    return words;
}

int CBCOptimizeF::Exec() {
    if (BeginExec()) Host().guiSetOptfsFs(m_choice);
    return CBCommand::Exec();
}

int CBCOutputPathCommand::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1 || !ReadPath(0, 0, m_path)) return Refuse();
    return Accept();
}

void CBCOutputPathCommand::Reset() {
    CBCommand::Reset();
    m_path.clear();
}

int CBCSaveOptTolFile::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    // Only a whole tool file replaces the target; a target that may not be replaced is left alone.
    const long written =
        WriteBesideAndRename(m_path.c_str(), [&](const wchar_t* partial) { return SaveToolFile(partial); });
    if (written != 0) {
        Batch().PostBatchMessage(kErrToolFileNotWritten, m_path);
        return FailBatch();
    }
    Batch().NoteWritten(m_path);
    return CBCommand::Exec();
}

long CBCSaveOptTolFile::SaveToolFile(const wchar_t* path) {
    // The kernel writes the tool file at once and keeps its failure to itself: the file it leaves is
    // its answer.
    platform::RemoveFile(path);
    Host().guiBatchSetSaveOptTolFile(path);
    return platform::PathExists(path) && !platform::IsDirectory(path) ? 0 : -1;
}

int CBCSaveHOpt::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    return NotApplicable();
}

int CBCValueCommand::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1 || !ReadBatchReal(Arg(0), m_value)) return Refuse();
    const bool accepted = AllowsZero() ? m_value >= 0 || std::fabs(m_value) <= 1e-10 : m_value > 0;
    return accepted ? Accept() : Refuse();
}

int CBCValueCommand::Exec() {
    if (BeginExec()) Send(Host(), m_value);
    return CBCommand::Exec();
}

void CBCValueCommand::Reset() {
    CBCommand::Reset();
    m_value = 0;
}

void CBCEdgeMargin::Send(IBatchHost& host, double value) const {
    host.guiSetOptmsEdge(value);
}
void CBCToolMargin::Send(IBatchHost& host, double value) const {
    host.guiSetOptmsTool(value);
}
void CBCRetractMargin::Send(IBatchHost& host, double value) const {
    host.guiSetOptmsZretract(value);
}
void CBCOverride::Send(IBatchHost& host, double value) const {
    host.guiSetOptmtsOverrideS(value);
    host.guiSetOptmtsOverrideM(value * 0.01);
}
void CBCFMax::Send(IBatchHost& host, double value) const {
    host.guiSetOptfsMax(value);
}
void CBCFMin::Send(IBatchHost& host, double value) const {
    host.guiSetOptfsMin(value);
}
void CBCFPitch::Send(IBatchHost& host, double value) const {
    host.guiSetOptfsPitch(value);
}
void CBCBaseDist::Send(IBatchHost& host, double value) const {
    host.guiSetOptfsDist(value);
}

int CBCUpDown::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1) return Refuse();
    if (BatchWordEquals(Arg(0), L"off")) {
        m_switch = 0;
        return Accept();
    }
    if (!BatchWordEquals(Arg(0), L"on") || ArgCount() < 7 || !ReadValues(*this, 1, m_values, 6))
        return Refuse();
    m_switch = 1;
    return Accept();
}

int CBCUpDown::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    IBatchHost& host = Host();
    host.guiSetOptzsOptimA(m_switch);
    if (m_switch) {
        // Values 1 to 6 go to the ranges in this order, in both feed-mode sets.
        static constexpr long kFeedRanges[6] = {0, 1, 2, 5, 4, 3};
        static constexpr long kOtherRanges[6] = {6, 7, 8, 11, 10, 9};
        for (int i = 0; i < 6; ++i)
            host.guiSetOptzsDF(kFeedRanges[i], m_values[i], 0);
        for (int i = 0; i < 6; ++i)
            host.guiSetOptzsD(kOtherRanges[i], m_values[i], 0);
    }
    return CBCommand::Exec();
}

void CBCUpDown::Reset() {
    CBCommand::Reset();
    m_switch = 0;
    for (double& v : m_values)
        v = 0;
}

int CBCCorner::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1) return Refuse();
    if (BatchWordEquals(Arg(0), L"off")) {
        m_mode = 0;
        return Accept();
    }
    if (!BatchWordEquals(Arg(0), L"on") || ArgCount() < 3 || !ReadBatchReal(Arg(1), m_angle)) return Refuse();
    if (BatchWordEquals(Arg(2), L"variable") || BatchWordEquals(Arg(2), L"valiable")) {
        m_mode = 2;
        if (ArgCount() < 15) return Refuse();
        for (std::size_t i = 0; i < 5; ++i) {
            if (!ReadBatchReal(Arg(3 + 2 * i), m_ranges[i]) || !ReadBatchReal(Arg(4 + 2 * i), m_values[i]))
                return Refuse();
        }
        if (!ReadBatchReal(Arg(13), m_before) || !ReadBatchReal(Arg(14), m_after)) return Refuse();
        return Accept();
    }
    m_mode = 1;
    // "constant" names the value that follows; without it the third word is the value itself.
    const std::size_t value = BatchWordEquals(Arg(2), L"constant") ? 3 : 2;
    if (ArgCount() < value + 3) return Refuse();
    if (!ReadBatchReal(Arg(value), m_values[0]) || !ReadBatchReal(Arg(value + 1), m_before) ||
        !ReadBatchReal(Arg(value + 2), m_after))
        return Refuse();
    return Accept();
}

int CBCCorner::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    IBatchHost& host = Host();
    if (m_mode == 0) {
        host.guiSetOptcsOptimC(0);
        return CBCommand::Exec();
    }
    host.guiSetOptcsOptimC(1);
    host.guiSetOptcsAngle(m_angle);
    if (m_mode == 1) {
        host.guiSetOptcsCorner(m_values[0]);
    } else {
        for (long i = 0; i < 5; ++i)
            host.guiSetOptcsRange(i, m_ranges[i]);
        for (long i = 0; i < 5; ++i)
            host.guiSetOptcsCornerF(i, m_values[i], 0);
        for (long i = 0; i < 5; ++i)
            host.guiSetOptcsCornerO(i, m_values[i], 0);
    }
    host.guiSetOptcsBefore(m_before);
    host.guiSetOptcsAfter(m_after);
    host.guiSetOptcsRate(m_mode == 2 ? 1 : 0);
    return CBCommand::Exec();
}

void CBCCorner::Reset() {
    CBCommand::Reset();
    m_mode = 0;
    m_angle = m_before = m_after = 0;
    for (int i = 0; i < 5; ++i)
        m_ranges[i] = m_values[i] = 0;
}

int CBCAircut::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1) return Refuse();
    if (BatchWordEquals(Arg(0), L"off")) {
        m_switch = 0;
        return Accept();
    }
    if (!BatchWordEquals(Arg(0), L"on") || ArgCount() < 2 || !ReadBatchReal(Arg(1), m_speed)) return Refuse();
    if (ArgCount() >= 3 && !ReadBatchReal(Arg(2), m_distance)) return Refuse();
    if (ArgCount() >= 4 && !ReadBatchReal(Arg(3), m_nearSpeed)) return Refuse();
    m_switch = 1;
    return Accept();
}

int CBCAircut::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    IBatchHost& host = Host();
    host.guiSetOptasAircut(m_switch);
    if (m_switch) {
        host.guiSetOptasSpeed(m_speed);
        host.guiSetOptasDist(m_distance);
        host.guiSetOptasNearSpeed(m_nearSpeed);
    }
    return CBCommand::Exec();
}

void CBCAircut::Reset() {
    CBCommand::Reset();
    m_switch = 0;
    m_speed = m_distance = m_nearSpeed = 0;
}

int CBCApproach::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1) return Refuse();
    if (BatchWordEquals(Arg(0), L"off")) {
        m_switch = 0;
        return Accept();
    }
    if (!BatchWordEquals(Arg(0), L"on") || ArgCount() < 3 || !ReadBatchReal(Arg(1), m_distance) ||
        !ReadBatchReal(Arg(2), m_rate))
        return Refuse();
    m_switch = 1;
    return Accept();
}

int CBCApproach::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    IBatchHost& host = Host();
    host.guiSetOptapsApproach(m_switch);
    host.guiSetOptapsDist(m_distance);
    host.guiSetOptapsRate1(m_rate, 0);
    host.guiSetOptapsRate2(m_rate, 0);
    return CBCommand::Exec();
}

void CBCApproach::Reset() {
    CBCommand::Reset();
    m_switch = 0;
    m_distance = m_rate = 0;
}

} // namespace QXBATCH
