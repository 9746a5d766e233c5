/*
 * Checks and stores the coordinates of a batch line in Parse and hands them to the host in Exec,
 * when the line's turn comes. Each Parse sets the bad-arguments error first, then leaves through
 * Refuse or Accept. An Exec that has handed its value over returns kResultReset, so the runner
 * posts a reset instead of the next step.
 */
#include "simstudio/batch/PositionCommands.h"

#include "simstudio/batch/BatchHost.h"

namespace QXBATCH {

int CBCFromPoint::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 3 || !ReadPoint(0, m_point)) return Refuse();
    // Four or five words are accepted as a point alone: the extra ones are not read and the
    // direction stays zero from Reset.
    if (ArgCount() >= 6 && !ReadPoint(3, m_direction)) return Refuse();
    return Accept();
}

int CBCFromPoint::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    Host().guiBatchSetFromPoint(m_point, m_direction);
    return kResultReset;
}

void CBCFromPoint::Reset() {
    CBCommand::Reset();
    m_point = m_direction = qxpos{};
}

int CBCReturnPoint::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 3 || !ReadPoint(0, m_point)) return Refuse();
    return Accept();
}

int CBCReturnPoint::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    Host().guiBatchSetReturnPoint(m_point, Number());
    return kResultReset;
}

void CBCReturnPoint::Reset() {
    CBCommand::Reset();
    m_point = qxpos{};
}

int CBCAxisCenter::Parse() {
    SetErrorNumber(kErrBadArguments);
    if (ArgCount() < 2) return Refuse();
    double a = 0, b = 0;
    if (!ReadBatchReal(Arg(0), a) || !ReadBatchReal(Arg(1), b)) return Refuse();
    // The two coordinates of the plane the axis turns in; the third stays 0.
    switch (Axis()) {
    case 33:
        m_centre = {0, a, b};
        break;
    case 34:
        m_centre = {a, 0, b};
        break;
    default:
        m_centre = {a, b, 0};
        break;
    }
    return Accept();
}

int CBCAxisCenter::Exec() {
    if (!BeginExec()) return CBCommand::Exec();
    if (Host().guiBatchAxisCenter(Axis(), m_centre) < 0) return NotApplicable();
    return kResultReset;
}

void CBCAxisCenter::Reset() {
    CBCommand::Reset();
    m_centre = qxpos{};
}

} // namespace QXBATCH
