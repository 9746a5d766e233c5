// Start point, return points and rotary-axis centres; each takes effect after the reset it asks for.
#pragma once

#include "simstudio/batch/BatchCommand.h"

namespace QXBATCH {

class CBCFromPoint : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    // Both are zeroed by Reset, and m_direction stays zero when the line has fewer than six words.
    qxpos m_point{}, m_direction{};
};

class CBCReturnPoint : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

protected:
    // Exec hands this number to the host with the point. It is all that the derived classes
    // change; the base class itself serves as number 1.
    virtual long Number() const { return 1; }

private:
    qxpos m_point{};
};

class CBCReturnPoint2 : public CBCReturnPoint {
public:
    using CBCReturnPoint::CBCReturnPoint;

protected:
    long Number() const override { return 2; }
};

class CBCReturnPoint3 : public CBCReturnPoint {
public:
    using CBCReturnPoint::CBCReturnPoint;

protected:
    long Number() const override { return 3; }
};

class CBCReturnPoint4 : public CBCReturnPoint {
public:
    using CBCReturnPoint::CBCReturnPoint;

protected:
    long Number() const override { return 4; }
};

// Centre of a rotary axis: two coordinates of the plane the axis turns in.
class CBCAxisCenter : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

protected:
    // Parse picks the coordinates to fill by this number and Exec passes the same number to the
    // host. With the words 10 and 20, 33 gives (0, 10, 20), 34 gives (10, 0, 20) and 35 gives (10,
    // 20, 0).
    virtual long Axis() const = 0;
    qxpos m_centre{};
};

class CBCAAxisCenter : public CBCAxisCenter {
public:
    using CBCAxisCenter::CBCAxisCenter;

protected:
    long Axis() const override { return 33; }
};

class CBCBAxisCenter : public CBCAxisCenter {
public:
    using CBCAxisCenter::CBCAxisCenter;

protected:
    long Axis() const override { return 34; }
};

class CBCCAxisCenter : public CBCAxisCenter {
public:
    using CBCAxisCenter::CBCAxisCenter;

protected:
    // Parse has no case for 35; it takes the default branch, so a further axis that turns in
    // another plane needs a case of its own there.
    long Axis() const override { return 35; }
};

} // namespace QXBATCH
