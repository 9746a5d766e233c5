#pragma once

// The NURBS move: control points, weights and knots arrive block by block; each time the sliding
// window holds a span's knots and control points the span is written as straight cutting records.

#include <cstdint>
#include <vector>

struct NcAddressGroup;
struct NcCommandDef;

struct NurbsControlPoint {
    double x = 0.0, y = 0.0, z = 0.0, weight = 1.0;
};

// One span's input: the order (twice, as the evaluator reads it), its control points and weights,
// its 2 x order knots and the chord step.
struct NurbsSpanInput {
    int32_t order = 0;
    int32_t order2 = 0;
    double points[5][3] = {};
    double weights[5] = {};
    double knots[10] = {};
    double chordStep = 0.0;
};

// Results kept from the last span.
struct NurbsSpanResult {
    double boxMin[3] = {}, boxMax[3] = {};
    int16_t boxValid = 0;
    double diagonal = 0.0;
    int32_t segments = 0;
    double lastPoint[3] = {};
    int16_t emitted = 0;
};

struct NurbsSequence {
    std::vector<NurbsControlPoint> points;
    std::vector<double> knots;
    wchar_t knotLetter = L'K';
    double running[3] = {};
    double runningWeight = 1.0;
    NurbsSpanInput span;
    NurbsSpanResult result;
};

// The order of the sequence in progress (2 to 5), 0 when none runs.
int32_t& NurbsOrder();
NurbsSequence& GetNurbsSequence();

// 0 when the block was taken into the sequence, -1 otherwise (also in the look-ahead and the
// initialisation pass).
int OnCmd_NURBS_MOVE(NcAddressGroup* group, NcCommandDef* def);
// Evaluates one span and writes its points. 0.
int EvaluateNurbsSpan(const NurbsSpanInput& span);
// With flag 1 a straight cutting record to the point.
void EmitNurbsPoint(int flag, double x, double y, double z);
// Empties both lists.
void FreeNurbsLists();
// A new run: no sequence in progress, the lists empty.
void ResetNurbsSequence();
