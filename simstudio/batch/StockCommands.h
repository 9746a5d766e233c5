// Stock and jig set-up: bars, boxes and stocks from files, placed and turned; each asks for a reset.
#pragma once

#include "simstudio/batch/BatchCommand.h"

namespace QXBATCH {

// Position and orientation groups, each taken only whole.
struct BatchPlacement {
    qxpos position{}, angles{};
    std::int16_t positionFlag = 0, angleFlag = 0;
    // Reads the position at `first` when count >= positionCount and the angles after it when
    // count >= positionCount + 3; false when a word is no number.
    bool Read(const CBCommand& command, std::size_t first, std::size_t positionCount);
};

class CBCLoadBarMaterial : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override { return ParseBar(0, 0, true); }
    int Exec() override;
    void Reset() override;

protected:
    // first: index of the diameter; a number before it (limit > 0) is the item number. With
    // needsExtent a diameter or length that is not above 0 is refused.
    int ParseBar(std::size_t first, long limit, bool needsExtent);
    long m_work = 0;
    double m_diameter = 0, m_length = 0;
    BatchPlacement m_place;
};

class CBCLoadBarMaterialEx : public CBCLoadBarMaterial {
public:
    using CBCLoadBarMaterial::CBCLoadBarMaterial;
    int Parse() override { return ParseBar(1, 8, true); }
};

class CBCLoadBarJig : public CBCLoadBarMaterialEx {
public:
    using CBCLoadBarMaterialEx::CBCLoadBarMaterialEx;
    int Parse() override { return ParseBar(1, 32, false); }
    int Exec() override;
};

class CBCLoadBoxMaterial : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override { return ParseBox(0, 0, true); }
    int Exec() override;
    void Reset() override;

protected:
    // As ParseBar, for the three sizes.
    int ParseBox(std::size_t first, long limit, bool needsExtent);
    long m_work = 0;
    double m_size[3] = {};
    BatchPlacement m_place;
};

class CBCLoadBoxMaterialEx : public CBCLoadBoxMaterial {
public:
    using CBCLoadBoxMaterial::CBCLoadBoxMaterial;
    int Parse() override { return ParseBox(1, 8, true); }
};

class CBCLoadBoxJig : public CBCLoadBoxMaterialEx {
public:
    using CBCLoadBoxMaterialEx::CBCLoadBoxMaterialEx;
    int Parse() override { return ParseBox(1, 32, false); }
    int Exec() override;
};

// A stock read from a file: work file, revolved profile, STL or sweep.
class CBCLoadFileStock : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Exec() override;
    void Reset() override;
    const std::wstring& Path() const { return m_path; }

protected:
    // first: index of the file; a number before it (limit > 0) is the item number.
    int ParseFile(std::size_t first, long limit, bool acceptPending);
    // The shape kind of guiBatchSetLoadWorkEx; 0 for a work file.
    virtual long ShapeKind() const = 0;
    long m_work = 0;
    BatchPlacement m_place;
    std::wstring m_path;
};

class CBCLoadRvl : public CBCLoadFileStock {
public:
    using CBCLoadFileStock::CBCLoadFileStock;
    int Parse() override { return ParseFile(0, 0, false); }

protected:
    long ShapeKind() const override { return 12160; }
};

class CBCLoadRvlEx : public CBCLoadRvl {
public:
    using CBCLoadRvl::CBCLoadRvl;
    int Parse() override { return ParseFile(1, 8, false); }
};

class CBCLoadStl : public CBCLoadFileStock {
public:
    using CBCLoadFileStock::CBCLoadFileStock;
    int Parse() override { return ParseFile(0, 0, false); }

protected:
    long ShapeKind() const override { return 11904; }
};

class CBCLoadStlEx : public CBCLoadStl {
public:
    using CBCLoadStl::CBCLoadStl;
    int Parse() override { return ParseFile(1, 8, false); }
};

class CBCLoadStlJig : public CBCLoadStlEx {
public:
    using CBCLoadStlEx::CBCLoadStlEx;
    int Parse() override { return ParseFile(1, 32, false); }
    int Exec() override;
};

class CBCLoadSwp : public CBCLoadFileStock {
public:
    using CBCLoadFileStock::CBCLoadFileStock;
    int Parse() override { return ParseFile(0, 0, false); }

protected:
    long ShapeKind() const override { return 12672; }
};

class CBCLoadSwpEx : public CBCLoadSwp {
public:
    using CBCLoadSwp::CBCLoadSwp;
    int Parse() override { return ParseFile(1, 8, false); }
};

class CBCLoadWork : public CBCLoadFileStock {
public:
    using CBCLoadFileStock::CBCLoadFileStock;
    int Parse() override { return ParseFile(0, 0, true); }

protected:
    long ShapeKind() const override { return 0; }
};

class CBCLoadWorkEx : public CBCLoadWork {
public:
    using CBCLoadWork::CBCLoadWork;
    int Parse() override { return ParseFile(1, 8, true); }
};

// IGES stocks: the kernel has no IGES stock load, so the line is checked and not carried out.
class CBCLoadIges : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    qxpos m_position{};
    std::int16_t m_positionFlag = 0;
    std::wstring m_path;
};

class CBCUnloadWorkJigAll : public CBCommand {
public:
    using CBCommand::CBCommand;
    int Parse() override;
    int Exec() override;
    void Reset() override;

private:
    long m_list = -1;
};

} // namespace QXBATCH
