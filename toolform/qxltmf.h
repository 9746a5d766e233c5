// Tool motion frames and multi-axis transforms of the legacy turning-centre functions: one NC move cut
// into short timed pieces that the frame-based cuts take one by one.
#pragma once

#include <cstdint>

#include "cutsolid/sltypes.h"
#include "toolform/toolform_export.h"

// Declared ahead because the routine type takes a block pointer and the block in turn stores such
// a routine.
struct tagMltx;

// Transform routine of a machine type: operation 0 initialise, 1 tool-axis vector, 2 rotary travel,
// 3 move to rotary positions, 4 rebuild the stock matrices. Value pointers may be null.
using MltxRoutine = qxpos (*)(tagMltx* block, long operation, double* a, double* b, double* c, qxpos* unused);

// State handed to its own transform routine: axis settings, rotary positions, centres and
// matrices. The arrays of three hold one entry per rotary axis.
struct tagMltx {
    int32_t type;
    // Goes with `type`: qxlSetMltxType installs the routine for a code, so writing `type` alone
    // would leave the old routine in place.
    MltxRoutine transform;
    int32_t axis_dir[3];
    int32_t axis_mode[3];
    double axis_sign[3];
    double rot_pos[3];
    tagSLm4x4s bank1[14];
    qxpos rot_center[3];
    qxpos table_offset;
    qxpos c_center_used;
    tagSLm4x4s bank2[25];
    int32_t reserved_flag;
    int32_t use_setup;
    double setup_angle[3];
    int32_t alt_chain;
    double c_zero_offset;
};

// One timed piece of a move. It carries positions, normals and rotary positions for both of its
// ends, so a cut can take the piece without its neighbours.
struct tagTmf {
    int32_t index;
    double time;
    qxpos start_pos;
    qxpos end_pos;
    qxpos start_normal;
    qxpos end_normal;
    qxpos stock_start_pos;
    qxpos stock_end_pos;
    double rot_start[3];
    double rot_end[3];
    tagSLm4x4s stock_matrix;
    tagSLm4x4s tool_matrix;
    tagSLm4x4s reverse_tool_matrix;
};

// One move and the pieces it was cut into: the builds fill it, then frames are fetched from it by
// time.
struct tagTmfcb {
    int32_t coord_mode;
    qxpos start_pos;
    qxpos end_pos;
    int32_t motion_kind;
    qxpos arc_center;
    double arc_radius;
    double div_per_rev;
    double feed;
    double frame_rate;
    double motion_time;
    // Pieces of the current move, not the room of `frames`; entries from this index up to
    // `frame_capacity` belong to no piece.
    int32_t frame_count;
    int32_t next_frame;
    double time_per_rate;
    double frame_step;
    tagMltx* mltx;
    // Start and travel rather than start and end, because an end position does not tell the way
    // round: from 350 to 10 degrees is a turn of +20 or of -340.
    double rot_a_start, rot_a_travel, rot_b_start, rot_b_travel, rot_c_start, rot_c_travel;
    // Growing the array may move it, so a frame pointer must not be kept across another build.
    tagTmf* frames;
    int32_t frame_capacity; // room of `frames`, grown when a divider delivers more pieces
};

// Flags of the builds: 4 clockwise arc (wins), 8 counter-clockwise arc, neither a line; 1 (five-axis) the
// distance counts.
inline constexpr long kTmfClockwise = 4;
// Separate bits that may be combined: flags 12 hold both arc bits and give a clockwise arc, flags
// 8 a counter-clockwise one.
inline constexpr long kTmfCounterClockwise = 8;
// No build makes more frames than this.
inline constexpr int32_t kTmfMaxFrames = 100000;

TOOLFORM_API tagTmfcb* qxlCreateTmfCB();
// Frames obtained from the block must not be used after this call.
TOOLFORM_API tagTmfcb* qxlDestroyTmfCB(tagTmfcb* block);
TOOLFORM_API long qxlSetMltxToTmf5(tagTmfcb* block, tagMltx* mltx);
// `centre` matters only with an arc flag; with neither bit set the move is a line.
TOOLFORM_API double qxlBuildTmfs(tagTmfcb* block, long flags, qxpos start, qxpos end, qxpos centre,
                                 double feed, double override, double rate, long divisions);
// Takes rotary end positions, unlike qxlGetMotionLength5, which takes travels.
TOOLFORM_API double qxlBuildTmfs5(tagTmfcb* block, long flags, qxpos start, double startA, double startB,
                                  double startC, qxpos end, double endA, double endB, double endC,
                                  double feed, double override, double rate, long divisions);
// The arc is given by its radius, not its centre. Two centres then fit one chord: with chord 6 and
// radius 5 they lie 4 to either side of its middle. A radius below half the chord fits no arc.
TOOLFORM_API double qxlBuildTmfXC(tagTmfcb* block, long flags, qxpos start, qxpos end, double radius,
                                  double feed, double override, double rate, long divisions);
// The frame belongs to the block; qxlTurnCutRvlByTmf takes both together.
TOOLFORM_API tagTmf* qxlGetTmfAttr(tagTmfcb* block, double time);
TOOLFORM_API long qxlIsTmfEmpty(const tagTmfcb* block);
// The frame getters return by value, so their results outlive a rebuild of the block.
TOOLFORM_API qxpos qxlGetTmfStartPos(const tagTmf* frame);
TOOLFORM_API qxpos qxlGetTmfEndPos(const tagTmf* frame);
// One value per axis, though a frame has two; read `rot_start` and `rot_end` where both ends
// matter.
TOOLFORM_API double qxlGetTmfRotPosA(const tagTmf* frame);
TOOLFORM_API double qxlGetTmfRotPosB(const tagTmf* frame);
TOOLFORM_API double qxlGetTmfRotPosC(const tagTmf* frame);
// An arc is longer than its chord: a quarter circle of radius 10 measures 15.708 against 14.142,
// which matters when time is derived from feed.
TOOLFORM_API double qxlGetMotionLength(long flags, qxpos start, qxpos end, qxpos centre, double* sweep,
                                       double* radius);
// Clockwise depends on the order of the plane's axes: swapping Z and X reverses the sense of an
// arc.
TOOLFORM_API double qxlGetMotionLengthZX(long flags, qxpos start, qxpos end, qxpos centre, double* sweep,
                                         double* radius);
// Pass travels, not end positions: an axis going from 30 to 50 contributes 20.
TOOLFORM_API double qxlGetMotionLength5(long flags, qxpos start, qxpos end, double travelA, double travelB,
                                        double travelC);
// The radius matters because chord error grows with it: a circle of radius 50 in 36 pieces
// deviates by 0.19, in 72 pieces by 0.048.
TOOLFORM_API long qxlGetArcDivCnt(long selector, double radius);
// A point on the axis has radius 0 and no definite angle, so converting there and back cannot
// recover one.
TOOLFORM_API qxpos qxlChangeToPolarXC(qxpos point);
TOOLFORM_API qxpos qxlChangeFromPolarXC(qxpos point);

// Multi-axis transform blocks. Machine type 19 is the spindle-B / table-C machine; the other codes of the
// table (0 to 18, 20) install a routine that does nothing.
TOOLFORM_API tagMltx* qxlCreateMltx();
// A tagTmfcb may still point here through `mltx`; it must not be used for five-axis work
// afterwards.
TOOLFORM_API tagMltx* qxlDestroyMltx(tagMltx* block);
// The arrays supply the three-element axis fields, so each needs three entries. With a code other
// than 19 the transform yields the zero vector, which is not a computed position.
TOOLFORM_API long qxlSetMltxType(tagMltx* block, long code, const long* axisDir, const long* axisMode,
                                 const double* axisSign);
TOOLFORM_API long qxlSetRotCenter(tagMltx* block, wchar_t axis, qxpos point);
// Takes all three positions at once; to move one axis, pass the present values of the others.
TOOLFORM_API long qxlSetRotPos(tagMltx* block, double a, double b, double c);
// The block is const here, so set the rotary positions before asking for a point.
TOOLFORM_API qxpos qxlGetStockRelPos(const tagMltx* block, qxpos point);

TOOLFORM_API qxpos qxlMltx_spnBtblC(tagMltx*, long, double*, double*, double*, qxpos*);
// The machine-type routines that compute nothing and return the zero vector.
#define QXL_ZERO_MLTX_NAMES(X)                                                                               \
    X(qxlMltx_ingersoll)                                                                                     \
    X(qxlMltx_spn_A)                                                                                         \
    X(qxlMltx_spn_B)                                                                                         \
    X(qxlMltx_spnAtblB)                                                                                      \
    X(qxlMltx_spnAtblC)                                                                                      \
    X(qxlMltx_spnBtblA)                                                                                      \
    X(qxlMltx_spn_AonB)                                                                                      \
    X(qxlMltx_spn_AonC)                                                                                      \
    X(qxlMltx_spn_BonA)                                                                                      \
    X(qxlMltx_spn_BonC)                                                                                      \
    X(qxlMltx_tbl_A)                                                                                         \
    X(qxlMltx_tbl_B)                                                                                         \
    X(qxlMltx_tbl_C)                                                                                         \
    X(qxlMltx_tbl_ABC)                                                                                       \
    X(qxlMltx_tbl_AonB)                                                                                      \
    X(qxlMltx_tbl_AonC)                                                                                      \
    X(qxlMltx_tbl_BonA)                                                                                      \
    X(qxlMltx_tbl_BonC)                                                                                      \
    X(qxlMltx_tbl_ConA)                                                                                      \
    X(qxlMltx_tbl_ConB)
// The signature must stay that of MltxRoutine, or the names could not be stored in `transform`.
#define QXL_ZERO_MLTX(name) TOOLFORM_API qxpos name(tagMltx*, long, double*, double*, double*, qxpos*);
// No semicolon follows, since the macro supplies one per name. The name list stays defined
// afterwards, so a source file can expand it again for the bodies.
QXL_ZERO_MLTX_NAMES(QXL_ZERO_MLTX)
#undef QXL_ZERO_MLTX
