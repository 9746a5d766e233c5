// Public interface of toolform: tool definitions, holders and the solids built from them (mill tools as
// rings with facet meshes, turning tools as outlines and revolved profiles).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cutsolid/sltypes.h"
#include "toolform/toolform_export.h"

struct tagfacets;
struct tagBreps;
struct tagToolList;
struct tagRvlForms;
struct tagToolShape;
struct tagBiteShape;
class CQxlToolShapeEx;
class CQxlToolFacetsEx;
class CQxlHolderCombine;

// ---------------------------------------------------------------------------------------------------------
// Profile items and keyword tables.

// One item of a flat profile value list: code 0 a plain value, 82 ('R') the arc radius of the point just
// completed, -1 an empty item of a pre-filled array.
struct udefps {
    int32_t code;
    float value;
};

// One profile point; `arc` is set whenever |radius| >= 1e-10.
struct udefparam {
    double x;
    double z;
    double radius;
    bool arc;
};

// One keyword table row; a table ends with a row whose word is null.
struct tagToolDefLang {
    const wchar_t* word;
    int32_t code;
};

TOOLFORM_API extern const tagToolDefLang qxl_tooldeflang[];
TOOLFORM_API extern const tagToolDefLang qxl_bitedeflang[];
TOOLFORM_API extern const tagToolDefLang qxl_lrcdeflang[];
TOOLFORM_API extern const tagToolDefLang qxl_facemilltip_deflang[];

// Mill tool type codes.
inline constexpr int32_t kToolFlat = 90001;
inline constexpr int32_t kToolBall = 90002;
inline constexpr int32_t kToolBullnose = 90003;
inline constexpr int32_t kToolTapered = 90004;
inline constexpr int32_t kToolStepTaper = 90005;
inline constexpr int32_t kToolTslot = 90006;
inline constexpr int32_t kToolTslot2 = 90007;
inline constexpr int32_t kToolTap = 90008;
inline constexpr int32_t kToolBore = 90009;
inline constexpr int32_t kToolDrill = 90010;
inline constexpr int32_t kToolMill = 90011;
inline constexpr int32_t kToolUserDef = 90012;
inline constexpr int32_t kToolBallTaper = 90013;
inline constexpr int32_t kToolFlatTaper = 90014;
inline constexpr int32_t kToolFaceMill = 90015;
inline constexpr int32_t kToolChamfer = 90016;
inline constexpr int32_t kToolBackBore = 90017;

// Holder type codes.
inline constexpr int32_t kHolderStd = 100001;
inline constexpr int32_t kHolderTaper = 100002;
inline constexpr int32_t kHolderStep = 100003;
inline constexpr int32_t kHolderTstep = 100004;
inline constexpr int32_t kHolderUser = 100005;
inline constexpr int32_t kHolderCombine = 100006;

// ---------------------------------------------------------------------------------------------------------
// Holder record (one entry of a magazine's holder chain).

struct tagHolderList {
    tagHolderList* next;
    int32_t id;
    int32_t type;
    int32_t paramCount;
    double bottomDiameter;
    double diameter;
    double length;
    double params[82];
    double radii[41];
    wchar_t comment[64];
    wchar_t name[128];
    CQxlHolderCombine* combine;
};

// ---------------------------------------------------------------------------------------------------------
// Tool definition.

// One 8-byte cell of the two value groups: a turning-tool value or a packed profile item.
union tagToolCell {
    double value;
    udefps item;
};

// Every parameter of a tool definition; the record below adds the shapes it owns. Kept apart so that
// copying and clearing the parameters never touch an owned pointer.
struct tagToolListParams {
    tagToolList* next = nullptr; // not owned
    int32_t number = 0;
    wchar_t kind = 0;
    wchar_t lengthmark = 0;
    wchar_t comment[64] = {};
    wchar_t name[128] = {};
    double reserved1[5] = {};
    int32_t reserved2[4] = {};
    double setangle = 0;
    double initori = 0;
    double cutterxyz[3] = {};
    int16_t usecutterxyz = 0;
    int32_t type = 0;
    int32_t holderid = 0;
    int32_t cutcolor = 0;
    int32_t idxno = 0;
    int16_t bmark = 0;
    int16_t hmark = 0;
    int16_t reserved3 = 0;
    int16_t idxsub = 0;
    int32_t reserved4 = 0;
    double idxvalues[4] = {};
    double cvalue = 0;
    double diameter = 0;
    double length = 0;
    double edgelength = 0;
    double angle = 0;
    double sublength = 0;
    double shankdia = 0;
    double holderwidth = 0;
    double holderlength = 0;
    double subvalue1 = 0;
    double subvalue2 = 0;
    double subvalue3 = 0;
    double vvalue = 0;
    double wvalue = 0;
    double fvalue = 0;
    double reserved5[2] = {};
    double worklength = 0;
    // The kernel's marks of a milling cut: a move ran off the tool's axis (set only while the tool
    // asks for that check), and the request to stop the run when the tool hits something.
    int16_t axialmark = 0;
    double reserved7 = 0;
    int32_t axialcheck = 0;
    int32_t stoponhit = 0;
    float optparams[6] = {};
    std::vector<udefps> tipline;
    std::vector<udefps> shankline;
    int32_t shanktype = 0;
    std::vector<double> shankparams;
    int32_t tiptype = 0;
    std::vector<double> tipparams;
    double tipfillet = 0;
    double shankposz = 0;
    double tipposx = 0;
    double tipangle = 0;
    int32_t hand = 0;
    int32_t bitetype = 0;
    uint32_t letter2 = 0;
    int32_t bitedigit = 0;
    int32_t count1 = 0;
    int32_t count2 = 0;
    tagToolCell cells[96] = {};
    int32_t reserved9[2] = {};
    double reserved10[2] = {};
    double doffset = 0;
    double hoffset = 0;
    double reserved11 = 0;
    int32_t pnumber = 0;
    float pvalues[8] = {};
    int16_t cutcondflag = 0;
    double cutcond[10] = {};
    double cutdepthq = 0;
    double reserved12 = 0;
    int32_t cutcondint[3] = {};
    int16_t cutcondshort = 0;
    wchar_t samehole = 0;
    int16_t bush = 0;
    double bushvalues[2] = {};
    int16_t reserved13 = 0;
    double cutvolume[9] = {};
    int32_t cutvolumeint[2] = {};
    int16_t cutvolumeshort = 0;
    std::vector<udefparam> reshapedtip;
    std::vector<udefparam> reshapedshank;
    double rampingangle = 0;
    wchar_t checkramping = 0;
    // Magazine bookkeeping: set when the run asked for the tool; the length the run needed.
    int16_t used = 0;
    double requiredLength = 0;
    // The lowest tool-tip Z (machine coordinates) the tool reached while mounted; the tool-life
    // reset puts it at the machine's Z.
    double lowestZ = 999999.999999;
    // Tool life: the cutting length run with the tool since its counters were reset, and the length it
    // may cut (0: no limit).
    double usedLength = 0;
    double lifeLength = 0;
};

struct TOOLFORM_API tagToolList : tagToolListParams {
    tagToolShape* shape = nullptr;
    tagBiteShape* biteshape = nullptr;
    CQxlToolShapeEx* edgeshape = nullptr;
    CQxlToolShapeEx* shankshape = nullptr;
    CQxlToolFacetsEx* facets = nullptr;

    static bool bReshapeLine;
    static bool bShowErrorReshape;
    static constexpr bool ENABLE_TIPTYPE = false;

    tagToolList();
    // A copy carries the parameters and the chain link but never the source's shapes: a record owns
    // its shapes alone, so two records can never free one shape twice.
    tagToolList(const tagToolList& other);
    tagToolList& operator=(const tagToolList& other);
    virtual ~tagToolList();

    void InitParams();
    void DeleteShape();
    void Copy(const tagToolList& other);

    bool IsMillTool();
    bool IsUserDefToolEx() const;

    // Face-mill and chamfer-with-tip profiles: tip and shank as closed (radius, height) outlines.
    void SetTipLine(const std::vector<udefps>& line);
    void SetShankLine(const std::vector<udefps>& line);
    void UpdateUdefExParam();
    void FacemillTipTypeToLine();
    void FacemillShankTypeToLine();
    // Take over the caller's values (the caller's vector is left empty); no outline is built.
    void SetFacemillTipParams(long type, std::vector<double>& values);
    void SetFacemillShankParams(long type, std::vector<double>& values);
    bool ConvertFacemill();
    bool CheckFacemillParams() const;
    void GetReshapeShankLine(std::vector<udefps>& out, bool droplast);
    long GetResizeShankParam(std::vector<double>& out, double newlength);
    long CheckOrderUdefExTipLine();
    long CheckOrderUdefExShankLine();
    void ReverseOrderTipLine();
    void ReverseOrderShankLine();

    // The revolved solids of the tip and the shank, and their facets combined with the holder's.
    long BuildShapeEx();
    long BuildShapeFacetEx();
    // Draws the solids (flags 0x1 tip and shank, 0x2 holder, 0x10 shaded, 0x20 translucent), or the
    // profiles with the tip point, the tip radius and the shank foot marked.
    void Draw(long flags, long edgecolor, long shankcolor, long holdercolor) const;
    void DrawOutline(long edgecolor, long shankcolor) const;
    // Swept volumes of one linear move of the tip (cutting part) or the shank of a face mill or chamfer
    // tool with a tip, in world coordinates: one or two new facet sets (front and back half) that the
    // caller owns, their normals pointing into the volume. `out` is emptied first without freeing what it
    // held; false and nothing when the solid is missing or the move has no length. The tip form without
    // an attribute marks the facets with `cutcolor`.
    bool BuildEdgeVolumeEx(std::vector<tagfacets*>& out, const qxpos& from, const qxpos& to,
                           const tagSLm4x4s& posture);
    bool BuildEdgeVolumeEx(std::vector<tagfacets*>& out, const qxpos& from, const qxpos& to,
                           const tagSLm4x4s& posture, long attr);
    bool BuildShankVolumeEx(std::vector<tagfacets*>& out, const qxpos& from, const qxpos& to,
                            const tagSLm4x4s& posture, long attr);
    // The move frame of the last volume built: from it to world coordinates.
    bool GetEdgeVolumeMatrixToWCS(tagSLm4x4s& out) const;
    bool GetShankVolumeMatrixToWCS(tagSLm4x4s& out) const;
    void ClearEdgeVolumeEx();
    void ClearShankVolumeEx();
    // Ramping checks of a face mill with checkramping set: 0 allowed, -1 when the move (world
    // coordinates) descends at least as steeply as rampingangle. The first measures the move against
    // the tool axis turned by the posture, the second turns the move into the tool's frame.
    long CheckRampingAngle1(const qxpos& move, const tagSLm4x4s& posture) const;
    long CheckRampingAngle2(const qxpos& move, const tagSLm4x4s& posture) const;
    // The tip solid's sections: vertex position and normals by vertex and angle step, vertex count,
    // and the number of steps (36).
    qxpos GetEdgeShapeVertexPos(unsigned long col, unsigned long step) const;
    const qxpos* GetEdgeShapeVertexNrms(unsigned long col, unsigned long step) const;
    long GetEdgeShapeVertexCount() const;
    long GetEdgeShapeDivide() const { return 36; }
    // Draws the swept volume of the tip (flags 0x100 front, 0x200 back half).
    void DrawVolume(long flags, bool shaded) const;
    // Diagnostic dumps of the tip's or the shank's volumes (STL and facet dump in world placement)
    // and build records, in the dump folder of the solids.
    void DumpEdgeVolumeFacet() const;
    void DumpEdgeVolumeFacet(const std::wstring& folder, const std::wstring& front,
                             const std::wstring& back) const;
    void DumpShankVolumeFacet() const;
    void DumpShankVolumeFacet(const std::wstring& folder, const std::wstring& front,
                              const std::wstring& back) const;
    void DumpEdgeBuildVolume() const;
    void DumpShankBuildVolume() const;
    bool IsMillShapeBuilt() const;
    // The cut colour as the tool file stores it (less 136) and as the simulation draws it (plus 136).
    long GetCutColorSave();
    long GetCutColorSim();
    tagMinMax3 GetEdgeMinMax() const;
    tagMinMax3 GetMinMax() const;
    const tagfacets* GetFacet();
    const tagfacets* GetToolFacet();
    const tagfacets* GetEdgeFacet();
    const tagfacets* GetShankFacet();
    const tagfacets* GetShankHolderFacet();
    double GetMaxEdgeDia(bool drill);
    bool GetToolDefLang(std::wstring& word);
    std::wstring GetReportString();

    double GetRampingAngle() { return rampingangle; }
    void SetRampingAngle(double value) { rampingangle = value; }
    wchar_t GetCheckRamping() { return checkramping; }
    void SetCheckRamping(wchar_t value) { checkramping = value; }
    wchar_t GetSameHole() { return samehole; }
    void SetSameHole(wchar_t value) { samehole = value; }

private:
    void DeleteShapeCore();
    void DeleteShapeCoreEx();
    bool IsValidFacemillParameter();
    bool IsFacemillParamMinus() const;
    bool GetFacemillShankBottomRadius(double& radius);
    long ReshapeLine();
    bool IsReshapeError();
    bool BuildVolumeEx(std::vector<tagfacets*>& out, CQxlToolShapeEx* solid, const qxpos& from,
                       const qxpos& to, const tagSLm4x4s& posture, long attr);
    bool GetVolumeEx(std::vector<tagfacets*>& out, const CQxlToolShapeEx* solid) const;
    // Crossings of the profile edge that ends at b (from a) with the given arc or segment.
    long IntersectionShapeParams(const udefparam& a, const udefparam& b, const SLg2arc& arc, SLg2sol& out);
    long IntersectionShapeParams(const udefparam& a, const udefparam& b, const SLg2lseg& seg, SLg2sol& out);
};

TOOLFORM_API std::wstring FormatWideDouble(const wchar_t* format, const double& value);
TOOLFORM_API std::wstring FormatWideULong(const wchar_t* format, const unsigned long& value);
TOOLFORM_API std::wstring FormatWideLong(const wchar_t* format, const long& value);

// Closed profiles as points and as value streams (x, z [, R radius] per point).
TOOLFORM_API std::vector<udefps> ConvertUdefParamArray(const std::vector<udefparam>& points);
TOOLFORM_API std::vector<udefparam> ConvertUdefps(const std::vector<udefps>& stream);
// -1 when a corner of the closed profile turns clockwise in (x, z), else 0.
TOOLFORM_API long CheckOrderUdefParamArray(const std::vector<udefparam>& points);
TOOLFORM_API void ReverseOrderLine(std::vector<udefparam>& points);
// The source started at its point of least x (least z among equal x).
TOOLFORM_API void RotateUdefParamArray(std::vector<udefparam>& target, const std::vector<udefparam>& source);

// Polygonal tip outlines: a regular n-gon whose flats are `size` apart, first edge along +x from the
// origin; turning about z, moving, and the value stream of the points (y as the height).
TOOLFORM_API void CalcLineParam(long n, double size, std::vector<udefparam>& out);
TOOLFORM_API void RotFacemillLine(double degrees, std::vector<qxpos>& points);
TOOLFORM_API void TransFacemillLine(double dx, double dy, std::vector<qxpos>& points);
TOOLFORM_API std::vector<udefps> PosToUdefp(const std::vector<qxpos>& points);

// Profile items of a tool's two cell groups (count up to 96 entries).
TOOLFORM_API void qxlPackUdefPrm(tagToolList* tool, const udefps* entries, long count);
TOOLFORM_API long qxlUnPackUdefPrm(tagToolList* tool, udefps* entries);

// ---------------------------------------------------------------------------------------------------------
// Built mill tool solid.

inline constexpr int kToolRingMax = 89;
inline constexpr int kToolSectionMax = 36;

struct tagTipComponent {
    int32_t kind;     // 0 line, 1 arc
    double endRadius; // x where the element ends
    double arcRadius; // signed; arcs only
    double angle;     // degrees; lines only
    double endHeight; // z where the element ends
};

// The ring data of a built tool: one fixed block, copied whole.
struct tagToolShapeRings {
    tagToolShapeRings() : ringxy(), upnrmxy(), downnrmxy() {}

    int32_t ringcount = 0;
    int32_t edgeend = 0;
    int32_t profileend = 0;
    int32_t toolend = 0;
    double ringxy[kToolRingMax][72];
    double upnrmxy[kToolRingMax][72];
    double downnrmxy[kToolRingMax][72];
    double ringz[kToolRingMax] = {};
    double upnrmz[kToolRingMax] = {};
    double downnrmz[kToolRingMax] = {};
    double cornerstep = 0;
    int16_t ringkind[kToolRingMax] = {};
    uint8_t edgecolor = 0;
    uint8_t shankcolor = 0;
    uint8_t holdercolor = 0;
    tagTipComponent tipcomponents[kToolRingMax] = {};
    int32_t tipcomponentcount = 0;
    int16_t undercut = 0;
    int16_t holderundercut = 0;

protected:
    struct KeepTables {};
    // Leaves the three section tables unwritten: for storage known to be zero already.
    explicit tagToolShapeRings(KeepTables) {}
};

struct TOOLFORM_API tagToolShape : tagToolShapeRings {
    tagToolShape* edgepieces = nullptr;
    tagToolShape* shankpieces = nullptr;
    tagToolShape* widepieces = nullptr;
    tagToolShape* nextpiece = nullptr; // not owned
    tagToolShape* holderpieces = nullptr;
    tagfacets* wholefacet = nullptr;
    tagfacets* shankholderfacet = nullptr;
    tagfacets* toolfacet = nullptr;
    tagfacets* holderfacet = nullptr;
    tagfacets* edgefacet = nullptr;
    tagfacets* shankfacet = nullptr;
    tagBreps* toolbrep1 = nullptr;
    tagBreps* toolbrep2 = nullptr;

    tagToolShape() = default;
    // Copies carry the rings and values only: owned facets, pieces and B-reps stay with their owner.
    tagToolShape(const tagToolShape& other);
    tagToolShape& operator=(const tagToolShape& other);
    virtual ~tagToolShape();

    void DeletePointer();
    void Copy(const tagToolShape& other);

    // Heap shapes come from zeroed storage, so a shape that fills only a few rings (a piece) touches
    // only those pages of its 150 KB of ring tables.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
    static tagToolShape* CreateBlank();

private:
    explicit tagToolShape(KeepTables keep) : tagToolShapeRings(keep) {}
    void DeleteFacet();
};

TOOLFORM_API tagToolShape* qxlCreateToolShape();
TOOLFORM_API tagToolShape* FreeToolShape(tagToolShape* shape);

// Builds the solid of a mill tool with the holder it names (searched from `holders` on). 0 or a
// negative code (-1001: not a mill tool, or a tool that cannot be built).
TOOLFORM_API long qxlBuildToolShape(tagToolList* tool, tagHolderList* holders, long exact, double clearance,
                                    long sections);
// 1: 10-degree division of profile and holder arcs; anything else the default division.
TOOLFORM_API void qxlSetDivideToolHolderArc(long mode);

// ---------------------------------------------------------------------------------------------------------
// Turning tools.

// Outline element kinds and edge classes.
inline constexpr int16_t kBiteLine = 101;
inline constexpr int16_t kBiteArcCw = 102;  // polar angle about the centre decreases
inline constexpr int16_t kBiteArcCcw = 103; // polar angle increases
inline constexpr uint16_t kBiteCutting = 2;
inline constexpr uint16_t kBiteNonCutting = 8;
inline constexpr uint16_t kBiteClosing = 32;

// One outline element: a segment from the previous element's end to its own end.
struct tagBiteForms {
    tagBiteForms* next;
    int16_t kind;
    qxpos end;
    qxpos centre;
    uint16_t edgeClass;
    int32_t colour;
    double aux[6];
};

// One polyline point of a view.
struct tagBiteViews {
    tagBiteViews* next;
    qxpos point;
    int32_t colour;
};

struct tagBiteShape {
    int32_t cutColour;
    int32_t word1;
    int32_t word2;
    int32_t crossCount;
    int32_t invalidFlag;
    int32_t toolNumber;
    int32_t biteType;
    int32_t biteClass;
    int32_t hand;
    int16_t insertShape;
    int32_t tipDirection;
    double mountZ, mountX, mountY;
    double shankWidth;
    double sinSetting, cosSetting;
    double settingAngle;
    double trailAngle;
    double tipLength;
    double halfWidth;
    double tolerance;
    double height;
    double barOffset, barLength;
    double dims[19];
    tagBiteForms* toolOutline;
    tagBiteForms* insertOutline;
    tagBiteForms* insertLast;
    tagBiteForms* insertCutEnd;
    tagBiteForms* toolCutEnd;
    tagBiteForms* toolCloseStart;
    tagBiteForms* barFirst;
    tagBiteForms* barLast;
    tagBiteViews* placedToolView;
    tagBiteViews* placedInsertView;
    tagBiteViews* toolView;
    tagBiteViews* insertView;
    tagRvlForms* profile;
    tagRvlForms* cutProfile;
    tagfacets* allFacets;
    tagfacets* holderFacets;
    tagfacets* insertFacets;
    qxpos tipOffset;
};

TOOLFORM_API tagBiteShape* qxlCreateBiteShape();
TOOLFORM_API tagBiteShape* qxlDestroyBiteShape(tagBiteShape* shape);
TOOLFORM_API tagBiteForms* qxlFreeBiteFormList(tagBiteForms* list);
TOOLFORM_API tagBiteForms* qxlGetBiteFormListHeap();
TOOLFORM_API tagBiteViews* qxlFreeBiteViewList(tagBiteViews* list);
TOOLFORM_API tagBiteViews* qxlGetBiteViewListHeap();
TOOLFORM_API void qxlSetBiteArcDiv(uint8_t mode);
TOOLFORM_API void qxlGetBiteSetting(double angle, double* magnitude, int32_t* reversed);
TOOLFORM_API int32_t qxlBiteCrossCheck(const tagRvlForms* profile);
// Builds the outlines, profiles, views and facets of a turning tool: 0 or a negative code.
TOOLFORM_API long qxlBuildBiteShape(tagBiteShape* shape, double feed, double speed, tagToolList* tool);
// The same without facets.
TOOLFORM_API long qxlFormBite(tagBiteShape* shape, double feed, double speed, tagToolList* tool);

// Walks a closed outline as points (arcs divided; `divisions` per full circle, automatic below 1).
using BitePointProc = void (*)(qxpos point, const tagBiteForms* element, void* user);
using BiteNormalProc = void (*)(qxpos normal, void* user);
TOOLFORM_API long qxlBitef2Lines(const tagBiteForms* forms, BitePointProc point, BiteNormalProc normal,
                                 long divisions, void* user);
