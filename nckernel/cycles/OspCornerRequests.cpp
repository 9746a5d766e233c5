#include "nckernel/cycles/OspCornerRequests.h"

#include "nckernel/motion/TurningCorners.h"

int OnCmd_L_CHAMFER_OSP(NcAddressGroup*, NcCommandDef*) {
    GetOspCornerRequests().chamfer = 1;
    return 0;
}

int OnCmd_L_FILLET_OSP(NcAddressGroup*, NcCommandDef*) {
    GetOspCornerRequests().fillet = 1;
    return 0;
}
