/*
 * Each load command splits its work over three steps: the parse turns the words of one batch line
 * into members, Exec hands those members to the host, and Reset puts them back to their starting
 * values. The bar, box and file commands share one parse helper each, told by the subclass where
 * the data starts, how high the item number may go and how strict to be. A negative host status
 * ends a load in FailBatch, any other in kResultReset. The IGES command stops after the check.
 */
#include "simstudio/batch/StockCommands.h"

#include "simstudio/batch/BatchHost.h"

namespace QXBATCH {

namespace {

// Does not look at the word count: the caller must have made sure that first + count words are
// there. On failure the values before the bad word are already written.
bool ReadNumbers(const CBCommand& command, std::size_t first, double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!ReadBatchReal(command.Arguments()[first + i], values[i])) return false;
    return true;
}

// A stock sized 0 or less in one direction is no stock: the kernel keeps the one it had without a
// word, and every cut and save after it would work on that. A jig like it fails its own load.
bool HasExtent(const double* sizes, std::size_t count) {
    // Written as "not above 0" rather than "0 or less", so that NaN is refused too.
    for (std::size_t i = 0; i < count; ++i)
        if (!(sizes[i] > 0)) return false;
    return true;
}

} // namespace

// positionCount is the word count of the whole line up to the end of the position. For a plain bar
// (first 2, positionCount 5) a line of 5 words has a position and one of 8 also has angles; with 7
// words the last two are ignored, not refused.
bool BatchPlacement::Read(const CBCommand& command, std::size_t first, std::size_t positionCount) {
    const std::size_t count = command.Arguments().size();
    if (count >= positionCount) {
        double p[3];
        if (!ReadNumbers(command, first, p, 3)) return false;
        position = {p[0], p[1], p[2]};
        positionFlag = 1;
    }
    if (count >= positionCount + 3) {
        double a[3];
        if (!ReadNumbers(command, first + 3, a, 3)) return false;
        angles = {a[0], a[1], a[2]};
        angleFlag = 1;
    }
    return true;
}

// ParseBar(1, 8, true) takes word 0 as the item number, 1 and 2 as diameter and length, 3 to 5 as
// position and 6 to 8 as angles.
int CBCLoadBarMaterial::ParseBar(std::size_t first, long limit, bool needsExtent) {
    // Set ahead of the checks, so that every Refuse below is reached with this number in place.
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < first + 2) return Refuse();
    if (limit > 0 && !ReadItemNumber(0, limit, m_work)) return Refuse();
    double v[2];
    if (!ReadNumbers(*this, first, v, 2) || (needsExtent && !HasExtent(v, 2))) return Refuse();
    m_diameter = v[0];
    m_length = v[1];
    if (!m_place.Read(*this, first + 2, first + 5)) return Refuse();
    return Accept();
}

int CBCLoadBarMaterial::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    // The flags tell the host whether a position or angles were given; without them the zeros of
    // the placement are passed.
    const long status =
        Host().guiBatchSetLoadBarMaterial(m_work, m_diameter, m_length, m_place.positionFlag,
                                          m_place.position, m_place.angleFlag, m_place.angles);
    return status < 0 ? FailBatch() : kResultReset;
}

// The placement must be cleared here, because Read only raises its flags: a reused object would
// otherwise pass on the position of an earlier line.
void CBCLoadBarMaterial::Reset() {
    CBCommand::Reset();
    m_work = 0;
    m_diameter = m_length = 0;
    m_place = BatchPlacement{};
}

int CBCLoadBarJig::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    const long status = Host().guiBatchSetLoadBarJig(m_work, m_diameter, m_length, m_place.positionFlag,
                                                     m_place.position, m_place.angleFlag, m_place.angles);
    return status < 0 ? FailBatch() : kResultReset;
}

int CBCLoadBoxMaterial::ParseBox(std::size_t first, long limit, bool needsExtent) {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < first + 3) return Refuse();
    if (limit > 0 && !ReadItemNumber(0, limit, m_work)) return Refuse();
    // The sizes are read straight into the member, so a refused line can leave some of them
    // changed.
    if (!ReadNumbers(*this, first, m_size, 3) || (needsExtent && !HasExtent(m_size, 3))) return Refuse();
    if (!m_place.Read(*this, first + 3, first + 6)) return Refuse();
    return Accept();
}

int CBCLoadBoxMaterial::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    const long status =
        Host().guiBatchSetLoadBoxMaterial(m_work, m_size[0], m_size[1], m_size[2], m_place.positionFlag,
                                          m_place.position, m_place.angleFlag, m_place.angles);
    return status < 0 ? FailBatch() : kResultReset;
}

void CBCLoadBoxMaterial::Reset() {
    CBCommand::Reset();
    m_work = 0;
    m_size[0] = m_size[1] = m_size[2] = 0;
    m_place = BatchPlacement{};
}

int CBCLoadBoxJig::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    const long status =
        Host().guiBatchSetLoadBoxJig(m_work, m_size[0], m_size[1], m_size[2], m_place.positionFlag,
                                     m_place.position, m_place.angleFlag, m_place.angles);
    return status < 0 ? FailBatch() : kResultReset;
}

int CBCLoadFileStock::ParseFile(std::size_t first, long limit, bool acceptPending) {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < first + 1) return Refuse();
    if (limit > 0 && !ReadItemNumber(0, limit, m_work)) return Refuse();
    std::wstring path = Arg(first);
    if (path.empty()) return Refuse();
    const bool exists = ResolveBatchPath(State(), 1, path);
    // Only the work file commands set acceptPending; for the other kinds a file that does not
    // exist yet refuses the line.
    if (!exists && !(acceptPending && IsPendingOutputFile(State(), path))) return Refuse();
    if (!FitsKernelPath(path)) return Refuse();
    m_path = path;
    if (!m_place.Read(*this, first + 1, first + 4)) return Refuse();
    return Accept();
}

int CBCLoadFileStock::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    // The subclass picks the host call through its shape kind, so revolved, STL, sweep and work
    // file stocks share this Exec.
    const long kind = ShapeKind();
    const long status =
        kind == 0 ? Host().guiBatchSetLoadWork(m_work, m_path.c_str(), m_place.positionFlag, m_place.position,
                                               m_place.angleFlag, m_place.angles)
                  : Host().guiBatchSetLoadWorkEx(m_work, kind, m_path.c_str(), m_place.positionFlag,
                                                 m_place.position, m_place.angleFlag, m_place.angles);
    return status < 0 ? FailBatch() : kResultReset;
}

void CBCLoadFileStock::Reset() {
    CBCommand::Reset();
    m_work = 0;
    m_place = BatchPlacement{};
    m_path.clear();
}

int CBCLoadStlJig::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    // The kind is the one CBCLoadStl::ShapeKind returns, written out again here; a change must be
    // made in both places.
    const long status = Host().guiBatchSetLoadFileJig(m_work, 11904, m_path.c_str(), m_place.positionFlag,
                                                      m_place.position, m_place.angleFlag, m_place.angles);
    return status < 0 ? FailBatch() : kResultReset;
}

int CBCLoadIges::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 1 || !ReadPath(0, 1, m_path)) return Refuse();
    // The path and three coordinates make four words; with two or three the extra words are
    // ignored and the flag stays 0.
    if (ArgCount() > 3) {
        if (!ReadPoint(1, m_position)) return Refuse();
        m_positionFlag = 1;
    }
    return Accept();
}

int CBCLoadIges::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    return NotApplicable();
}

void CBCLoadIges::Reset() {
    CBCommand::Reset();
    m_position = qxpos{};
    m_positionFlag = 0;
    m_path.clear();
}

int CBCUnloadWorkJigAll::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() >= 1) {
        long n = 0;
        // The kernel has four lists; a negative number means all of them.
        if (!ReadBatchLong(Arg(0), n) || n > 4) return Refuse();
        // Lists count from 1 in the batch line and from 0 in the host: 4 becomes 3, while 0 and
        // negative numbers pass unchanged.
        m_list = n > 0 ? n - 1 : n;
    }
    return Accept();
}

int CBCUnloadWorkJigAll::Exec() {
    Host().guiBatchUnLoadWrkJigAll(m_list);
    return kResultReset;
}

void CBCUnloadWorkJigAll::Reset() {
    CBCommand::Reset();
    // Back to -1 and not 0, since 0 would name the first list when the next line has no number.
    m_list = -1;
}

} // namespace QXBATCH
