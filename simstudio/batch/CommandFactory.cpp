/*
 * Turns the numeric code of a batch line into the command object that will parse and execute it.
 * The code is the position of the keyword pair in KeywordTable and is used directly as an index
 * into kMakers, whose entries are functions that each build one class. A new keyword therefore
 * needs its entry at the same position in both tables; inserting it in only one would shift every
 * later code to the wrong class. Several classes serve two codes, such as 17 and 18 for the two
 * IGES spellings.
 */
#include "simstudio/batch/BatchCommand.h"

#include "simstudio/batch/CheckCommands.h"
#include "simstudio/batch/CutCommand.h"
#include "simstudio/batch/FlowCommands.h"
#include "simstudio/batch/InspectCommands.h"
#include "simstudio/batch/MachineCommands.h"
#include "simstudio/batch/ModelCommands.h"
#include "simstudio/batch/OptimizeCommands.h"
#include "simstudio/batch/PositionCommands.h"
#include "simstudio/batch/PrintCommands.h"
#include "simstudio/batch/StockCommands.h"

namespace QXBATCH {

namespace {

// Gives each command class a plain function of one common signature, since a constructor's address
// cannot be stored in a table. T must derive from CBCommand and take these four arguments. The
// object is later deleted through the base pointer, so CBCommand needs a virtual destructor.
template <class T>
std::unique_ptr<CBCommand> Make(CQxBatch& batch, int code, int line, const std::vector<std::wstring>& words) {
    // The code is passed on although the class is already chosen, so a class that serves two
    // keywords can still tell which one it was made for.
    return std::make_unique<T>(batch, code, line, words);
}

using Maker = std::unique_ptr<CBCommand> (*)(CQxBatch&, int, int, const std::vector<std::wstring>&);

// The class of every code, in keyword-table order.
constexpr Maker kMakers[kKeywordCount] = {
    Make<CBCExit>,              // 0 EXIT
    Make<CBCFromPoint>,         // 1
    Make<CBCReturnPoint>,       // 2
    Make<CBCReturnPoint>,       // 3
    Make<CBCReturnPoint2>,      // 4
    Make<CBCReturnPoint3>,      // 5
    Make<CBCReturnPoint4>,      // 6
    Make<CBCAAxisCenter>,       // 7
    Make<CBCBAxisCenter>,       // 8
    Make<CBCCAxisCenter>,       // 9
    Make<CBCCollisionCheck>,    // 10
    Make<CBCCut>,               // 11
    Make<CBCHoleCheck>,         // 12
    Make<CBCLoadBarMaterial>,   // 13
    Make<CBCLoadBarMaterialEx>, // 14
    Make<CBCLoadBoxMaterial>,   // 15
    Make<CBCLoadBoxMaterialEx>, // 16
    Make<CBCLoadIges>,          // 17
    Make<CBCLoadIges>,          // 18
    Make<CBCLoadMachine>,       // 19
    Make<CBCLoadRvl>,           // 20
    Make<CBCLoadRvlEx>,         // 21
    Make<CBCLoadStl>,           // 22
    Make<CBCLoadStlEx>,         // 23
    Make<CBCLoadSwp>,           // 24
    Make<CBCLoadSwpEx>,         // 25
    Make<CBCLoadToolset>,       // 26
    Make<CBCLoadWork>,          // 27
    Make<CBCLoadWorkEx>,        // 28
    Make<CBCSetTool>,           // 29
    Make<CBCSaveWork>,          // 30
    Make<CBCSaveWorkEx>,        // 31
    Make<CBCOpSkip>,            // 32
    Make<CBCOpStop>,            // 33
    Make<CBCFinenessSlider>,    // 34
    Make<CBCPrecision>,         // 35
    Make<CBCUncutWork>,         // 36
    Make<CBCOptimize>,          // 37
    Make<CBCOutFile>,           // 38
    Make<CBCOutForm>,           // 39
    Make<CBCEdgeMargin>,        // 40
    Make<CBCToolMargin>,        // 41
    Make<CBCSaveOptTolFile>,    // 42
    Make<CBCRetractMargin>,     // 43
    Make<CBCOptimizeF>,         // 44
    Make<CBCFMax>,              // 45
    Make<CBCFMin>,              // 46
    Make<CBCFPitch>,            // 47
    Make<CBCBaseDist>,          // 48
    Make<CBCUpDown>,            // 49
    Make<CBCCorner>,            // 50
    Make<CBCAircut>,            // 51
    Make<CBCApproach>,          // 52
    Make<CBCApproach>,          // 53
    Make<CBCOverride>,          // 54
    Make<CBCSaveHOpt>,          // 55
    Make<CBCEnthick>,           // 56
    Make<CBCModelComp>,         // 57
    Make<CBCModelCompEx>,       // 58
    Make<CBCPrintVolume>,       // 59
    Make<CBCPrintGravity>,      // 60
    Make<CBCPrintZ>,            // 61
    Make<CBCPrintSectionZ>,     // 62
    Make<CBCFileSectionZ>,      // 63
    Make<CBCAppendSectionZ>,    // 64
    Make<CBCIgesSectionZ>,      // 65
    Make<CBCCutSectionZ>,       // 66
    Make<CBCCutSectionZ>,       // 67
    Make<CBCLoadVM>,            // 68
    Make<CBCSetWorkVM>,         // 69
    Make<CBCSetStlWorkVM>,      // 70
    Make<CBCShowVM>,            // 71
    Make<CBCCollisionCheckVM>,  // 72
    Make<CBCReport>,            // 73
    Make<CBCPrint>,             // 74
    Make<CBCPrintTime>,         // 75
    Make<CBCPrintPrecision>,    // 76
    Make<CBCEcho>,              // 77
    Make<CBCSafeMonitor>,       // 78
    Make<CBCWaitSec>,           // 79
    Make<CBCPrintPosition>,     // 80
    Make<CBCShowTool>,          // 81
    Make<CBCShowToolPath>,      // 82
    Make<CBCShowHolder>,        // 83
    Make<CBCShowSolid>,         // 84
    Make<CBCShowWire>,          // 85
    Make<CBCCutVolume>,         // 86
    Make<CBCHolderSize>,        // 87
    Make<CBCCutComp>,           // 88
    Make<CBCVarnelDEBCom>,      // 89
    Make<CBCLoadBarJig>,        // 90
    Make<CBCLoadBoxJig>,        // 91
    Make<CBCLoadStlJig>,        // 92
    Make<CBCCollisionCheckJig>, // 93
    Make<CBCUnloadWorkJigAll>,  // 94
    Make<CBCPrompt>,            // 95
};

} // namespace

// The caller owns the result. The words are laid out as CQxBatchHandler::OnEndOfLine builds them:
// raw line, comment, then arguments. For example, a line starting with RP arrives with code 2 and
// yields a CBCReturnPoint, the same class as RP1 with code 3.
std::unique_ptr<CBCommand> MakeBatchCommand(CQxBatch& batch, int code, int lineNumber,
                                            const std::vector<std::wstring>& words) {
    // The reader gives -1 to blank lines, comment-only lines and unknown keywords, so these still
    // become an object. This test has to come before the range check, which would turn -1 into a
    // null pointer.
    if (code == -1) return std::make_unique<CBCNone>(batch, code, lineNumber, words);
    // The reader's search yields -1 or 0 to 95, so null answers only a code from elsewhere; such a
    // caller has to test for it.
    if (code < 0 || code >= kKeywordCount) return nullptr;
    // Calls through the table without a null test: if kKeywordCount grew without a new entry in
    // kMakers, the last slots would compile as null pointers.
    return kMakers[code](batch, code, lineNumber, words);
}

} // namespace QXBATCH
