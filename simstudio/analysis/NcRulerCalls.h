// The ruler window's calls on nckernel's exports.
#pragma once

#include "simstudio/analysis/RulerCalls.h"

class NcRulerCalls : public RulerCalls {
public:
    long guiInitRuler() override;
    long guiGetRulerInfo(tagGUIPackParams* pack) override;
    long guiSetRulerInfo(tagGUIPackParams* pack) override;
    long guiConvertPosRuler(qxpos* point) override;
    long guiPickedRuler(tagGUIPackParams* pack) override;
    long guiStraightViewRuler(long view) override;
    long guiTermRuler() override;
};
