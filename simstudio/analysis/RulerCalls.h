// The kernel's ruler exports and the frame's services that the measuring ruler window calls: the
// program wires them to nckernel and the main frame, tests record them. The kernel defaults behave
// like an absent kernel.
#pragma once

#include "cutsolid/sltypes.h"
#include "nckernel/GuiPackParams.h"

#include <cstdint>

class RulerCalls {
public:
    virtual ~RulerCalls() = default;
    virtual long guiInitRuler() { return -1; }
    virtual long guiGetRulerInfo(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetRulerInfo(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiConvertPosRuler(qxpos* /*point*/) { return -1; }
    virtual long guiPickedRuler(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiStraightViewRuler(long /*view*/) { return -1; }
    virtual long guiTermRuler() { return -1; }
};

class RulerHost {
public:
    virtual ~RulerHost() = default;
    virtual void RedrawViews() = 0;
    virtual void SetPickMode(std::uint32_t pickWord, int refresh) = 0;
    virtual void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) = 0;
    // The kernel view number of the active child frame; -1 without one.
    virtual long ActiveViewNumber() = 0;
    // The work-coordinate and work-position selections; false when cancelled or not available.
    virtual bool SelectWorkCoord(qxpos& position) = 0;
    virtual bool SelectWorkPosition(qxpos& position) = 0;
    // The frame forgets its pointer to the window.
    virtual void RulerClosed() = 0;
};
