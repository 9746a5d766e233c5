// Query context of one tree-against-tree collision query (internal).
#pragma once

#include "cutsolid/sltypes.h"

#include <cstdint>

struct SLbass;
struct tagfacets;
struct tagfacetlist;
struct tagaabbtreemodel;

// Mode bits.
constexpr int32_t kColMeshMesh = 0x1;
constexpr int32_t kColStockMesh = 0x2;
constexpr int32_t kColMovingBoxes = 0x4;
constexpr int32_t kColSetSet = 0x10;
constexpr int32_t kColStockSet = 0x20;
constexpr int32_t kColDebug = 0x10000000;

// Status bits.
constexpr int32_t kColContact = 0x1;
constexpr int32_t kColStopAtFirst = 0x2;

// Branch bits written by the toleranced triangle test.
constexpr int32_t kBranchInterval = 0x1;
constexpr int32_t kBranchEdge = 0x2;
constexpr int32_t kBranchCoplanarLifted = 0x4;
constexpr int32_t kBranchParallelOrError = 0x10000000;

// The contact found by the edge stage of the toleranced triangle test (debug recording).
struct ColContactRecord {
    double squaredDistance;
    qxpos triangle[3];
    qxpos capsule[2];
    qxpos closest[2];
};

struct tagaabbtreecollider {
    int32_t mode;
    int32_t contacts;
    int32_t status;
    int32_t fullBoxTest;
    int32_t boxTests;
    int32_t triangleTests;
    int32_t extraCounter1;
    int32_t extraCounter2;
    int32_t pairCapacity;
    int64_t* pairs; // pairCapacity pairs of two values
    double tolerance;
    double absRot21[9];
    double rot12[9];
    double rot21[9]; // row i: the second object's axis i in the first object's frame
    double trans12[3];
    double trans21[3];
    tagaabbtreemodel* model1;
    tagaabbtreemodel* model2;
    tagSLm4x4s matrix1;
    tagSLm4x4s matrix2;
    tagfacetlist** polygons1;
    tagfacetlist** polygons2;
    SLbass* stock;
    tagfacets* set1;
    tagfacets* set2;
    double motionStart[3];
    double motionEnd[3];
    double motionVector[3];
    double* firstTime;
    double* lastTime;
    int32_t debugCounter;
    int32_t branches;
    ColContactRecord lastContact;
    int32_t error;
    int16_t stale;
};
