#pragma once

// The members of the Fanuc-style dialect family: which events each handles and the data that tells
// their shared routines apart.

#include <cstdint>

enum class FanucMember : int { Cnc, Fanuc30i, CncEx, Fanuc16m, Fanuc7m, Fanuc0m, FanucT, Meldas500l };
inline constexpr int kFanucMemberCount = 8;

// Groups of events in the family's table; a member handles the groups of its mask.
enum FanucEventGroup : uint32_t {
    kEvCore = 1u << 0,       // 1, -1, 3, 7005, 6000, 6010, 6011, 6021, 6060, 7011
    kEvTerminate = 1u << 1,  // 0
    kEvBlockDone = 1u << 2,  // 6002
    kEvCalls = 1u << 3,      // 6020, 6022, 6023, 6026, 6030-6059, 7001, 7010, 7020, 7022, 7023
    kEvLocalList = 1u << 4,  // 7021
    kEvBlockModal = 1u << 5, // 6024, 6025
    kEvExtended = 1u << 6,   // 6062, 6067-6072, 6140-6149, 7024, 7025
    kEvCycleData = 1u << 7,  // 6090
    kEvWork = 1u << 8,       // 7013, 7014
    kEvLength = 1u << 9,     // 7015
    kEvHoleDetail = 1u << 10 // 7016
};

// How a member's offset and work variables are laid out at set-up.
enum class OffsetLayout : int { Milling, Milling16m, Milling0m, Lathe, Fixed, None };
enum class WorkLayout : int { Full, Series16m, Lathe, Static0m, NamesOnly7m, NamesOnlyMeldas };

// The defaults are FANUC_CNC's; each member's row names what differs.
struct FanucMemberData {
    FanucMember member = FanucMember::Cnc;
    int32_t controllerId = 1;
    int32_t site = 29;   // origin of its messages
    int32_t ifSite = 29; // origin of the IF-without-GOTO/THEN message; 0: IF does not check
    uint32_t events = kEvCore | kEvLocalList | kEvTerminate | kEvBlockDone | kEvCalls | kEvBlockModal |
                      kEvExtended | kEvCycleData | kEvWork | kEvLength;
    // Row 2 of the range table (the non-volatile block) and row 3 (the extra block).
    int32_t nonVolatileFirst = 200, nonVolatileLast = 1140;
    int32_t extraFirst = 9000, extraLast = 9299;
    bool dateTime = true;          // #3011/#3012 entries
    bool check3006 = true;         // #3006 stops the run when the machine asks for it
    bool alarmValueText = false;   // ":#3000=%lf" joins the message word of -2099
    bool capitalPairsOnly = false; // statements start only with IF, WH, GO, TH, DO, EN (or # and [)
    bool enToolIgnored = false;    // ENTOOL is accepted and ignored
    bool clearStoresAtSetup = false;
    bool clearNonVolatileAtSetup = true;
    bool mirrorRow = true;          // the #3005/#3007 row
    bool axisPositions = true;      // set-up assigns the axis positions of X..W
    bool terminateOnReset = true;   // the reset ends with the termination steps
    bool parameterInputMode = true; // G10 L50 suppresses the motion of the blocks read
    OffsetLayout offsets = OffsetLayout::Milling;
    WorkLayout work = WorkLayout::Full;
};

const FanucMemberData& GetFanucMemberData(FanucMember member);
