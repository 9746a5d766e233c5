// Public interface of toolform's tool magazines: magazines with their tools, holders, combined holders
// and stations; the tool file; tool and holder checks and formulas; parameter packs; path helpers.
#pragma once

#include <cstdint>
#include <vector>

#include "toolform/toolform.h"

struct tagToolStation;
struct tagAttachList;

// One rejected tool-file line.
struct ID_List {
    int32_t number;
    ID_List* next;
    int32_t code;
};

struct tagToolStation {
    int32_t number;
    int32_t mounted;
    tagToolList* tool;
    tagHolderList* holder;
    tagAttachList* attachment;
    tagToolStation* next;
    // The tool's length out of the station as the station records it (0: none).
    double length;
};

// Called for each tool-file line that no parser accepted: item count, the items (260 characters
// each), the comment text.
using QxlToolLineProc = long (*)(long count, wchar_t (*items)[260], const wchar_t* comment);
// Called by the writer for extra lines: buffer, its size in characters, index; the next index.
using QxlToolSaveProc = long (*)(wchar_t* buffer, long size, long index);

struct tagToolMagazine {
    wchar_t path[260];
    tagToolStation* stations;
    tagToolList* tools;
    QxlToolLineProc lineProc;
    QxlToolSaveProc saveProc;
    tagHolderList* holders;
    tagHolderList* masterHolders;
    ID_List* errorTools;
};

// Part list of a COMBINE_HOLDER: the first part is the top of the stack (spindle side), the last
// sits at the tool end. Parts are looked up by ID in the owning magazine's holder chain.
class TOOLFORM_API CQxlHolderCombine {
public:
    struct HolderPart {
        int32_t id;
        double length;
    };
    std::vector<HolderPart> parts;
    tagHolderList** holders = nullptr;

    virtual ~CQxlHolderCombine();
};

// Keyword tables of the tool file (rows end with a null word).
TOOLFORM_API extern const tagToolDefLang qxl_holderdeflang[];
TOOLFORM_API extern const tagToolDefLang qxl_tfadeflang[];
TOOLFORM_API extern const tagToolDefLang qxl_tfaexattr_deflang[];

// ---------------------------------------------------------------------------------------------------------
// Magazine, tools, holders and stations.

TOOLFORM_API tagToolMagazine* qxlCreateToolMagazine();
TOOLFORM_API tagToolMagazine* qxlDestroyToolMagazine(tagToolMagazine* magazine);
TOOLFORM_API ID_List* qxlFreeErrorTool(ID_List* list);
TOOLFORM_API void qxlSetUserProcToolMagazine(tagToolMagazine* magazine, QxlToolLineProc lineProc,
                                             QxlToolSaveProc saveProc);
TOOLFORM_API tagToolList* qxlGetToolAttr(tagToolMagazine* magazine, long number);
TOOLFORM_API tagToolList* qxlGetToolAttrByComment(tagToolMagazine* magazine, const wchar_t* comment);
TOOLFORM_API tagToolList* qxlExistToolList(tagToolMagazine* magazine, long number, wchar_t kind);
// The entry with that number and kind, searched from each station's tool on, stations in chain order.
TOOLFORM_API tagToolList* qxlGetToolList(tagToolMagazine* magazine, int number, wchar_t kind);
TOOLFORM_API tagHolderList* qxlGetHolderList(tagToolMagazine* magazine, long id);
TOOLFORM_API tagHolderList* qxlGetHolder(tagHolderList* holder, long id);
TOOLFORM_API tagHolderList* qxlGetMasterHolderList(tagToolMagazine* magazine, long id);
TOOLFORM_API tagHolderList* qxlGetMasterHolder(tagToolMagazine* magazine, const wchar_t* name);
TOOLFORM_API long qxlExistHolder(tagToolMagazine* magazine, long id);
TOOLFORM_API void qxlResetAllHolder(tagToolMagazine* magazine);
TOOLFORM_API void qxlResetHolder(tagToolMagazine* magazine, long id);
TOOLFORM_API tagToolList* qxlMallocNewToolList();
TOOLFORM_API tagHolderList* qxlMallocNewHolderList();
TOOLFORM_API bool qxlSetTypeHolderList(tagHolderList* holder, tagToolMagazine* magazine, long type);
TOOLFORM_API tagToolList* qxlFreeToolList(tagToolList* head);
TOOLFORM_API tagHolderList* qxlFreeHolderList(tagHolderList* head);
TOOLFORM_API tagToolList* qxlDeleteToolList(tagToolList* head, tagToolList* tool);
TOOLFORM_API tagHolderList* qxlDeleteHolderList(tagHolderList* head, tagHolderList* holder);
TOOLFORM_API tagToolList* qxlSortToolList(tagToolList* head);
TOOLFORM_API void qxlSortHolderList(tagHolderList** head);
TOOLFORM_API tagToolStation* qxlGetToolStation(tagToolMagazine* magazine, long number);
TOOLFORM_API tagToolStation* qxlAddToolStation(tagToolMagazine* magazine, long number);
TOOLFORM_API long qxlDeleteToolStation(tagToolMagazine* magazine, long number);
TOOLFORM_API long qxlAllDeleteToolStation(tagToolMagazine* magazine);
TOOLFORM_API long qxlSetStationToollist(tagToolMagazine* magazine, long station, long tool);
TOOLFORM_API long qxlSetStationAttachment(tagToolMagazine* magazine, long station, long attachment);
TOOLFORM_API long qxlVerifyCombineHolder(tagToolMagazine* magazine, long id, bool refresh);
TOOLFORM_API void qxlReturnHolderLength(tagHolderList* holder);
TOOLFORM_API void qxlReturnHolderDia(tagHolderList* holder);
TOOLFORM_API long qxlIsIncludedHolderID(const tagHolderList* a, const tagHolderList* b);
TOOLFORM_API long qxlGetToolHolderMinMax(tagToolMagazine* magazine, tagMinMax3* box, long mode, double value);

// ---------------------------------------------------------------------------------------------------------
// Tool file.

TOOLFORM_API long qxlBuildToolMagazine(tagToolMagazine* magazine, const wchar_t* path, double holderDiameter,
                                       double holderLength, bool append);
TOOLFORM_API long qxlRestoreToolMagazine(tagToolMagazine* magazine, const wchar_t* path, int16_t adjusted,
                                         double margin);

// ---------------------------------------------------------------------------------------------------------
// Classification, checks and formulas.

TOOLFORM_API bool qxlIsMillTool(const tagToolList* tool);
TOOLFORM_API bool qxlIsTurnTool(const tagToolList* tool);
TOOLFORM_API long qxlGetTaperMillType(const tagToolList* tool);
TOOLFORM_API long qxlChkMillParams(tagToolList* tool);
TOOLFORM_API long qxlChkBiteParams(tagToolList* tool);
TOOLFORM_API long qxlIsUserDefBite(tagToolList* tool);
TOOLFORM_API long qxlChkHolderParams(const tagHolderList* holder);
// Number of points a user holder's profile is divided into (straight segments 1, arcs at least 5).
TOOLFORM_API long qxlCheckHolderDivide(const tagHolderList* holder, long* count);
TOOLFORM_API long qxlCheckFacemillParams(bool tip, long type, const std::vector<double>& values);
TOOLFORM_API long CheckErrorTool(tagToolMagazine* magazine, wchar_t* buffer, long size);

TOOLFORM_API double qxlGetTaperBallDia(double angle, double radius);
TOOLFORM_API double qxlGetDrillEdgeLen(double angle, double diameter, double length);
TOOLFORM_API double qxlGetDrillAngle(double pointLength, double diameter);
TOOLFORM_API double qxlGetTaperShankDia(double diameter, double taperLength, double angle);
TOOLFORM_API double qxlGetStepTaperShankDia(double diameter, double length1, double angle1, double length2,
                                            double angle2);
TOOLFORM_API double qxlGetShankDia(long type, double diameter, double length1, double angle1, double length2,
                                   double angle2, double neck);

// ---------------------------------------------------------------------------------------------------------
// Drawing into the current OpenGL context (model-view set by the caller) and extents.

TOOLFORM_API long qxlDrawHolderOutline(const tagHolderList* holder, double base);
TOOLFORM_API long qxlGetMinMaxHolderOutline(const tagHolderList* holder, double base, qxpos& min, qxpos& max);
TOOLFORM_API long qxlShowToolEx(long flags, tagToolList* tool, long edge, long shank, long holder);
// Wire rendering, then the tip and shank profiles of a face mill or chamfer tool with a tip.
TOOLFORM_API void qxlShowToolOutlineEx(tagToolList* tool, long edgecolor, long shankcolor);
TOOLFORM_API long qxlShowBite(long flags, tagBiteShape* shape, long tool, long holder);
TOOLFORM_API long qxlSetToolColor(tagToolShape* shape, long edge, long shank, long holder);
TOOLFORM_API long qxlSetBiteColor(tagBiteShape* shape, long tool, long holder);
TOOLFORM_API double qxlGetToolRadius(const tagToolShape* shape, long mode);

// ---------------------------------------------------------------------------------------------------------
// Path helpers.

TOOLFORM_API void qxlSetLocale();
TOOLFORM_API long qxlGetRelativePath(wchar_t* out, long size, const wchar_t* base, const wchar_t* path);
TOOLFORM_API long qxlGetCombinePath(wchar_t* out, long size, const wchar_t* folder, const wchar_t* path);
// 0 after copying; -1001 for a null argument; -1005 when the folder cannot be made or the copy fails.
TOOLFORM_API long qxlCopyFile(const wchar_t* source, const wchar_t* folder, const wchar_t* name);

// ---------------------------------------------------------------------------------------------------------
// Attachments (angle heads, universal heads, turning blocks) and their lists.

struct tagfacets;

// Attachment kinds.
inline constexpr int32_t kAttachStdType1 = 1;
inline constexpr int32_t kAttachStdType2 = 2;
inline constexpr int32_t kAttachStl = 4;
inline constexpr int32_t kAttachStep = 0x40;
inline constexpr int32_t kAttachUniversal = 0x20000008;
inline constexpr int32_t kAttachUnivPdif = 0x20000010;
inline constexpr int32_t kAttachUnivEx = 0x20000020;
inline constexpr int32_t kAttachUniversalStep = 0x20000080;
inline constexpr int32_t kAttachUnivPdifStep = 0x20000100;
inline constexpr int32_t kAttachUnivExStep = 0x20000200;
inline constexpr int32_t kAttachStdStl = 0x10000001;
inline constexpr int32_t kAttachStdStep = 0x10000008;
inline constexpr int32_t kAttachStdBox = 0x10000002;
inline constexpr int32_t kAttachStdCyl = 0x10000004;
inline constexpr int32_t kAttachNotDefined = 0x40000000;

TOOLFORM_API extern const tagToolDefLang qxl_attachdeflang[];
TOOLFORM_API extern const tagToolDefLang qxl_appendattdeflang[];

// Definition of one attachment; also the entry record of an attachment library.
struct tagAttachDef {
    int32_t kind;
    double values[11];
    double linearDeflection[2];
    double angularDeflection[2]; // radians, 0 ... 30 degrees
    double spare[43];
    wchar_t name[64];
    wchar_t partFiles[3][260];
    int16_t unknownWord;
};

// Placement of an attachment's parts, computed from the definition and the current rotation.
struct tagAttachPlace {
    qxpos resultPoint;
    qxpos baseOffset;
    qxpos headOffset;
    qxpos armOffset;
    double tiltX, tiltY, turnZ;
    double baseTiltY;
    double phaseZ;
    qxpos rotation;
    tagSLm4x4s orientation;
    tagSLm4x4s headMatrix;
    qxpos headPoint;
    qxpos swivelInclination;
    tagSLm4x4s inclinationIn, inclinationOut;
    qxpos partOrigins[3];
    tagSLm4x4s partRotations[3];
    tagSLm4x4s partTransforms[3];
    qxpos part1Base;
    tagSLm4x4s turnMatrix;
    tagSLm4x4s tiltMatrix;
    tagSLm4x4s part2RotationCopy;
};

struct tagAttachment {
    int32_t state;
    tagAttachPlace* placement;
    tagAttachDef* definition;
    tagfacets* parts[3];
};

struct tagAttachList {
    tagAttachList* next;
    int32_t number;
    tagAttachment* attachment;
};

TOOLFORM_API tagAttachment* qxlCreateAttachment();
TOOLFORM_API tagAttachment* qxlDestroyAttachment(tagAttachment* attachment);
// Builds the part meshes (STEP part files converted through cadbridge; a part that cannot be
// converted keeps its path and gets no mesh): 0, or -1001 without attachment or definition.
TOOLFORM_API long qxlBuildAttachmentFacet(tagAttachment* attachment);
TOOLFORM_API long qxlBuildAttachmentParam(tagAttachment* attachment);
TOOLFORM_API long qxlBuildAttachment(tagAttachment* attachment);
// Mesh of one part from a temporary definition (count at most 58 values); null when none.
TOOLFORM_API tagfacets* qxlGetAttachmentFacets(long kind, const double* values, long count, long part,
                                               const wchar_t* file);
TOOLFORM_API void qxlGetAttlistMinMax(tagAttachList* first, tagMinMax3* box);
TOOLFORM_API long qxlShowAttachment(tagAttachment* attachment, long colour, long flags);
TOOLFORM_API long qxlRotateAttachment(tagAttachment* attachment, const qxpos* rotation);
TOOLFORM_API tagAttachList* qxlGetAttachList(tagAttachList** head, long number);
TOOLFORM_API tagAttachList* qxlAddAttachList(tagAttachList** head, long number);
TOOLFORM_API long qxlDeleteAttachList(tagAttachList** head, long number);
TOOLFORM_API long qxlAllDeleteAttachList(tagAttachList** head);
TOOLFORM_API long qxlSortAttachList(tagAttachList** head);
TOOLFORM_API long qxlLoadAttachList(tagAttachList** head, const wchar_t* path);
TOOLFORM_API long qxlSaveAttachList(tagAttachList** head, const wchar_t* path);

// ---------------------------------------------------------------------------------------------------------
// Parameter packs of library tools and holders.

// One entry of a turning tool's user profile: kind 0 a coordinate, a capital letter a lettered value,
// 'N' an unused entry.
struct tagToolUdefPoint {
    int16_t kind;
    double value;
};

struct tagToolData {
    wchar_t name[64];
    int32_t type;
    int32_t orientation;
    int32_t tipLetter;
    int32_t biteInteger;
    int32_t biteCount;
    double biteValues[48];
    int32_t tipCount;
    double tipValues[48];
    int32_t flagB;
    int32_t udefCount;
    tagToolUdefPoint* udefPoints;
    int32_t paramCount;
    double* params;
    int16_t unknownType;
};

struct tagHolderData {
    wchar_t name[64];
    int32_t type;
    double diameter;
    double length;
    int32_t paramCount;
    double* params;
};

TOOLFORM_API long qxlCreateToolUdefPoints(tagToolData* pack, long count);
TOOLFORM_API long qxlSetToolParam(tagToolData* pack, long type, const double* source, long count);
TOOLFORM_API long qxlSetHolderParam(tagHolderData* pack, long type, const double* source, long count);
TOOLFORM_API long qxlUpdateToolData(tagToolData* pack);
TOOLFORM_API long qxlUpdateHolderData(tagHolderData* pack);

// ---------------------------------------------------------------------------------------------------------
// Tool, holder and attachment libraries.

struct tagLibList {
    tagLibList* next;
    int32_t number;
    tagToolData* tool;
    tagHolderData* holder;
    tagAttachDef* attachment;
};

struct tagLibrary {
    wchar_t path[260];
    int32_t kind; // 1 tools, 2 holders, 3 attachments
    tagLibList* entries;
};

TOOLFORM_API tagLibrary* qxlCreateLibrary(long kind);
TOOLFORM_API tagLibrary* qxlDestroyLibrary(tagLibrary* library);
TOOLFORM_API tagLibList* qxlGetLibraryList(tagLibrary* library, long number);
TOOLFORM_API tagLibList* qxlAddLibraryList(tagLibrary* library, long number);
TOOLFORM_API long qxlDeleteLibraryList(tagLibrary* library, long number);
TOOLFORM_API long qxlAllDeleteLibraryList(tagLibrary* library);
TOOLFORM_API long qxlGetLibraryDataCnt(tagLibrary* library);
TOOLFORM_API long qxlLoadLibrary(tagLibrary* library, const wchar_t* path);
TOOLFORM_API long qxlSaveLibrary(tagLibrary* library, const wchar_t* path);

// ---------------------------------------------------------------------------------------------------------
// Work record of a lathe canned cycle: the kernel's cycle handlers own the fields after the outlines.

struct tagArea;

struct tagLatheCycle {
    int32_t code;
    int32_t value;
    tagArea* areas[3];
    double work[64];
    int32_t flags[16];
    // The multiple repetitive cycles: parameters with their set flags, the contour's bookkeeping and
    // the routine that cuts the cycle once its contour is complete (0 when it emitted the cycle).
    double params[32];
    int16_t paramSet[32];
    int16_t signsAsProgrammed;
    uint8_t lookAhead;
    uint8_t resumeSet;
    int64_t resumePosition;
    int32_t endSeen;     // number of the last contour block once its move was recorded
    double lastPoint[2]; // (u, v) where the last recorded element ends
    int (*body)(tagLatheCycle* cycle);
};

TOOLFORM_API tagLatheCycle* qxlCreateLatheCycle();
TOOLFORM_API tagLatheCycle* qxlDestroyLatheCycle(tagLatheCycle* cycle);
