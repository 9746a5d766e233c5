// Feed-optimisation switches and parameters; the optimisation itself runs in the next CUT.
#pragma once

#include "simstudio/batch/BatchCommand.h"

namespace QXBATCH {

class CBCOptimize : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::int16_t m_mode = 0; // 1 T, 2 F, 4 Z, 8 H, 16 format output with a list
    long m_list = -1;
};

// A command that takes one word of a fixed list; the choice is the word's index.
class CBCChoiceCommand : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    void Reset() override;

protected:
    virtual const wchar_t* const* Words() const = 0;
    std::int16_t m_choice = 0;
};

class CBCOutFile : public CBCChoiceCommand {
public:
    using CBCChoiceCommand::CBCChoiceCommand;
    int Exec() override;

protected:
    const wchar_t* const* Words() const override;
};

class CBCOutForm : public CBCChoiceCommand {
public:
    using CBCChoiceCommand::CBCChoiceCommand;
    int Exec() override;

protected:
    const wchar_t* const* Words() const override;
};

class CBCOptimizeF : public CBCChoiceCommand {
public:
    using CBCChoiceCommand::CBCChoiceCommand;
    int Exec() override;

protected:
    const wchar_t* const* Words() const override;
};

// An output file whose folder is made when the batch is parsed.
class CBCOutputPathCommand : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    void Reset() override;

protected:
    std::wstring m_path;
};

class CBCSaveOptTolFile : public CBCOutputPathCommand {
public:
    using CBCOutputPathCommand::CBCOutputPathCommand;
    int Exec() override;

private:
    // 0 when the kernel wrote the tool file at `path`.
    long SaveToolFile(const wchar_t* path);
};

// The kernel keeps no H-optimisation file: checked, then not carried out.
class CBCSaveHOpt : public CBCOutputPathCommand {
public:
    using CBCOutputPathCommand::CBCOutputPathCommand;
    int Exec() override;
};

// One value with a lower bound, handed to one kernel setter.
class CBCValueCommand : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

protected:
    // Margins take 0 (and a negative value within 1e-10 of it), feeds and distances only more.
    virtual bool AllowsZero() const = 0;
    virtual void Send(IBatchHost& host, double value) const = 0;
    double m_value = 0;
};

#define SIM_BATCH_VALUE_COMMAND(Class, allowsZero)                                                           \
    class Class : public CBCValueCommand {                                                                   \
    public:                                                                                                  \
        using CBCValueCommand::CBCValueCommand;                                                              \
                                                                                                             \
    protected:                                                                                               \
        bool AllowsZero() const override { return allowsZero; }                                              \
        void Send(IBatchHost& host, double value) const override;                                            \
    };

SIM_BATCH_VALUE_COMMAND(CBCEdgeMargin, true)
SIM_BATCH_VALUE_COMMAND(CBCToolMargin, true)
SIM_BATCH_VALUE_COMMAND(CBCRetractMargin, true)
SIM_BATCH_VALUE_COMMAND(CBCOverride, true)
SIM_BATCH_VALUE_COMMAND(CBCFMax, false)
SIM_BATCH_VALUE_COMMAND(CBCFMin, false)
SIM_BATCH_VALUE_COMMAND(CBCFPitch, false)
SIM_BATCH_VALUE_COMMAND(CBCBaseDist, false)
#undef SIM_BATCH_VALUE_COMMAND

class CBCUpDown : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::int16_t m_switch = 0;
    double m_values[6] = {};
};

class CBCCorner : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::int16_t m_mode = 0; // 0 off, 1 constant, 2 variable
    double m_angle = 0;
    double m_ranges[5] = {};
    double m_values[5] = {};
    double m_before = 0, m_after = 0;
};

class CBCAircut : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::int16_t m_switch = 0;
    double m_speed = 0, m_distance = 0, m_nearSpeed = 0;
};

class CBCApproach : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    std::int16_t m_switch = 0;
    double m_distance = 0, m_rate = 0;
};

} // namespace QXBATCH
