// Turning cut of a revolved stock piece by piece: the region the bite's cutting outline sweeps along one
// short piece of a move is removed from the stock. The state of one cut is the caller's; the exports keep
// one per thread.
#pragma once

#include <cstdint>

#include "cutsolid/slrevolved.h"
#include "toolform/toolform_export.h"

struct tagBiteShape;
struct tagTmfcb;
struct tagTmf;

// Option bits of a turning cut.
inline constexpr long kTurnContactSecondSetOnly = 0x1;
inline constexpr long kTurnCarryFirstValue = 0x200;
inline constexpr long kTurnContactState4 = 0x800;
inline constexpr long kTurnContactState18 = 0x1000;
inline constexpr long kTurnFacetCheck = 0x2000;

struct TurnCutState {
    tagRvls* stock = nullptr;
    const tagBiteShape* bite = nullptr;
    long options = 0;
    long result = 0;
    tagRvlForms* firstContact = nullptr;
    long contactCount = 0;
    // An arc of which the current line piece is a part (kind 0: none).
    int32_t substKind = 0;
    qxpos substCentre{0, 0, 0};
    double substRadius = 0;
    // The whole move the pieces belong to.
    qxpos moveStart{0, 0, 0};
    qxpos moveEnd{0, 0, 0};
    // Pieces cut and attempts beyond the first (jittered retries), for the caller's statistics.
    long pieces = 0;
    long retries = 0;
};

// Records stock, bite and options, clears result, contact and arc substitution: the start of every cut.
TOOLFORM_API void BeginTurnCut(TurnCutState& state, tagRvls* stock, const tagBiteShape* bite, long options);
// The auxiliary record written into every element the cut adds.
TOOLFORM_API tagRvlAux TurnCutAux(const tagBiteShape* bite, long options, double value1, double value2);
// Checks the bite before a cut: 0, -1201/-1202 a status integer set, -1203 no built outline.
TOOLFORM_API long CheckTurnBite(const tagBiteShape* bite);
// One piece of a move; reports through state.result and, for -109, through *status.
TOOLFORM_API void TurnCutPiece(TurnCutState& state, qxpos start, qxpos end, qxpos startNormal,
                               qxpos endNormal, int32_t value, int64_t attr, tagRvlAux aux, int32_t kind,
                               qxpos centre, double radius, int32_t* status);

// The thread's cut state of the exports.
TOOLFORM_API TurnCutState& CurrentTurnCutState();
// TurnCutPiece on the thread's state, with the divider's piece-routine signature.
TOOLFORM_API void TurnCutPieceProc(qxpos start, qxpos end, qxpos startNormal, qxpos endNormal, int32_t value,
                                   int64_t attr, tagRvlAux aux, int32_t kind, qxpos centre, double radius,
                                   int32_t* status);

// Cuts one frame of a frame control block: 0, a positive answer of the subtraction, or a negative code.
TOOLFORM_API long qxlTurnCutRvlByTmf(tagRvls* stock, tagBiteShape* bite, long options, tagTmfcb* block,
                                     tagTmf* frame, double value1, double value2);
