#pragma once

// Head and table orientation chains of the current channel: the tool orientation from the rotary
// axis matrices and the fixed parts of the machine, its inverse chain, the table chain and the
// program transform. Fixed-size arithmetic on local copies; nothing is allocated.

#include <cstdint>

inline constexpr int kStationCount = 48;

// The machine's tool-direction orientation (a rotation about Z by its base plus index angle), as a
// chain matrix; absent when the machine has none.
struct HeadOrientationSource {
    bool present = false;
    double matrix[16];
    HeadOrientationSource();
};

// The attachment mounted on a station (angle head and the like): its placement matrix in the
// geometry library's row-vector form.
struct StationAttachment {
    bool mounted = false;
    double placement[16];
    StationAttachment();
};

// The extra station transform of a kinematics routine slot (row-vector form), used when flag is set.
struct StationTransform {
    int16_t flag = 0;
    double matrix[16];
    StationTransform();
};

HeadOrientationSource& GetHeadOrientationSource();
StationAttachment& GetStationAttachment(int station);
// Written per kinematics routine slot; the current channel reads the entry of its routine slot.
StationTransform& GetFixedHeadPosture(int routineSlot);

// Tool orientation from up to three axis matrices (each may be null), applied in argument order;
// writes stationChainTranspose and tiltAboutY of the current channel. Returns result.
double* HeadMatrixFromAxes(double* result, const double* axis1, const double* axis2, const double* axis3);
// The matching inverse chain from the inverse axis matrices (passed in reverse order). With an
// orientation object its inverse enters twice, on both sides; kinematics relies on that.
double* HeadInverseMatrixFromAxes(double* result, const double* inverse1, const double* inverse2,
                                  const double* inverse3);
// tableChain of the current channel.
void ComputeTableTransform();
// programTransform and its inverse of the current channel; a singular product keeps both as they were.
void RecomputeProgramTransform();

// Length-compensation modes that put the tool offset outside the table chain.
bool IsOuterToolOffsetMode(int mode);
