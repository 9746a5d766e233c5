#pragma once

// The touch-probe skip move (SKIP_MOVE, the G31-style word): the tool moves towards the programmed end
// and stops where it first touches the work, as a probe stops on its skip signal.

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_SKIP_MOVE(NcAddressGroup* group, NcCommandDef* def);

// Where the last skip move ended: the machine, offset-free and tool-tip positions of its end (the
// controller's skip-position variables read them).
struct SkipPositions {
    double machine[3] = {};
    double offsetFree[3] = {};
    double toolTip[3] = {};
};
SkipPositions& GetSkipPositions();
