// Attachment records, their lists and the placement of their parts.
#include "toolform/qxltoollib.h"

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

// Holds the kind words, manages attachments and their linked list, and works out where each part
// sits. An attachment owns its definition, placement and meshes, and a list entry owns its
// attachment, so deleting an entry frees everything below it. Placement has two stages: one
// derives base offsets and angles from the definition's values, the other combines them with the
// current rotation into matrices. Rotating repeats only the second stage, so the first must have
// run before it.
const tagToolDefLang qxl_attachdeflang[] = {{L"IDX_STDTYPE_1", kAttachStdType1},
                                            {L"IDX_STDTYPE_2", kAttachStdType2},
                                            {L"IDX_STL", kAttachStl},
                                            {L"IDX_STEP", kAttachStep},
                                            {L"IDX_UNIVERSAL", kAttachUniversal},
                                            {L"IDX_UNIV_PDIF", kAttachUnivPdif},
                                            {L"IDX_UNIV_EX", kAttachUnivEx},
                                            {L"IDX_UNIVERSAL_STEP", kAttachUniversalStep},
                                            {L"IDX_UNIV_PDIF_STEP", kAttachUnivPdifStep},
                                            {L"IDX_UNIV_EX_STEP", kAttachUnivExStep},
                                            {L"ATT_STD_STL", kAttachStdStl},
                                            {L"ATT_STD_STEP", kAttachStdStep},
                                            {L"ATT_STD_BOX", kAttachStdBox},
                                            {L"ATT_STD_CYL", kAttachStdCyl},
                                            {L"IDX_NOTDEFTYPE", kAttachNotDefined},
                                            {nullptr, 0}};

// The codes are the ones that ReadAttachExtLine and NumbersFinite branch on, and the null word
// ends the table.
const tagToolDefLang qxl_appendattdeflang[] = {
    {L"FIX_STL", 0}, {L"C_PHASE", 1}, {L"STEP_OPTION", 2}, {nullptr, 0}};

// Returns a complete attachment or null. The braces set the pointers to null first, so a failed
// allocation can go through the normal destroy call.
tagAttachment* qxlCreateAttachment() {
    auto* a = new (std::nothrow) tagAttachment{};
    if (!a) return nullptr;
    a->placement = new (std::nothrow) tagAttachPlace;
    a->definition = new (std::nothrow) tagAttachDef;
    if (!a->placement || !a->definition) return qxlDestroyAttachment(a);
    // The two blocks were allocated without initial values, so they are cleared here; the
    // placement code relies on fields it does not set being 0.
    std::memset(static_cast<void*>(a->placement), 0, sizeof *a->placement);
    std::memset(static_cast<void*>(a->definition), 0, sizeof *a->definition);
    a->state = 2;
    return a;
}

// Returns null so that a caller can clear its pointer or leave in the same statement. Null input
// is accepted.
tagAttachment* qxlDestroyAttachment(tagAttachment* attachment) {
    if (!attachment) return nullptr;
    delete attachment->definition;
    for (tagfacets*& part : attachment->parts)
        part = slDestroyFacets(part);
    delete attachment->placement;
    delete attachment;
    return nullptr;
}

tagAttachList* qxlGetAttachList(tagAttachList** head, long number) {
    if (!head) return nullptr;
    for (tagAttachList* e = *head; e; e = e->next)
        if (e->number == number) return e;
    return nullptr;
}

// Returns the existing entry when the number is already in the list. A new entry goes to the front
// with a null attachment that the caller has to fill in.
tagAttachList* qxlAddAttachList(tagAttachList** head, long number) {
    if (!head) return nullptr;
    if (tagAttachList* e = qxlGetAttachList(head, number)) return e;
    auto* e = new (std::nothrow) tagAttachList{};
    if (!e) return nullptr;
    e->number = static_cast<int32_t>(number);
    e->next = *head;
    *head = e;
    return e;
}

// Walks along the links rather than the entries, so removing the first one needs no special case.
// A number that is not in the list also returns 0.
long qxlDeleteAttachList(tagAttachList** head, long number) {
    if (!head) return -1001;
    for (tagAttachList** link = head; *link; link = &(*link)->next) {
        if ((*link)->number == number) {
            tagAttachList* e = *link;
            *link = e->next;
            qxlDestroyAttachment(e->attachment);
            delete e;
            // Going on would step through *link, which is null once the last entry has been
            // removed.
            break;
        }
    }
    return 0;
}

long qxlAllDeleteAttachList(tagAttachList** head) {
    if (!head) return -1001;
    while (*head) {
        // The head moves on before the entry is freed, so it never points to freed memory and ends
        // as null.
        tagAttachList* e = *head;
        *head = e->next;
        qxlDestroyAttachment(e->attachment);
        delete e;
    }
    return 0;
}

// Only the links change; entries stay at their addresses, so pointers to them remain valid. Equal
// numbers keep their order.
long qxlSortAttachList(tagAttachList** head) {
    if (!head || !*head) return 0;
    std::vector<tagAttachList*> all;
    for (tagAttachList* e = *head; e; e = e->next)
        all.push_back(e);
    std::stable_sort(all.begin(), all.end(),
                     [](const tagAttachList* a, const tagAttachList* b) { return a->number < b->number; });
    for (size_t i = 0; i + 1 < all.size(); ++i)
        all[i]->next = all[i + 1];
    // The entry that is now last may have had a successor before; without this the list could run
    // in a circle.
    all.back()->next = nullptr;
    *head = all.front();
    return 0;
}

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kEps = 1e-10;

// This helper and the two after it take degrees, unlike the ones in AttachFacets.cpp, which take
// radians.
tagSLm4x4s Rx(double degrees) {
    tagSLm4x4s m;
    slM4x4pRotX(&m, degrees * kDeg);
    return m;
}
tagSLm4x4s Ry(double degrees) {
    tagSLm4x4s m;
    slM4x4pRotY(&m, degrees * kDeg);
    return m;
}
tagSLm4x4s Rz(double degrees) {
    tagSLm4x4s m;
    slM4x4pRotZ(&m, degrees * kDeg);
    return m;
}
tagSLm4x4s T(qxpos p) {
    tagSLm4x4s m;
    slM4x4pTransPosn(&m, &p);
    return m;
}
tagSLm4x4s Identity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}
qxpos Add(qxpos a, qxpos b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

bool IsUniversal(int32_t k) {
    return k == kAttachUniversal || k == kAttachUniversalStep;
}
bool IsPdif(int32_t k) {
    return k == kAttachUnivPdif || k == kAttachUnivPdifStep;
}
bool IsUnivEx(int32_t k) {
    return k == kAttachUnivEx || k == kAttachUnivExStep;
}

// Tilt about Y and turn about Z that bring the tool axis onto the head direction.
void DirectionAngles(qxpos d, double& tilt, double& turn) {
    // On the Z axis the turn is undefined and set to 0. A direction straight down gives a tilt of
    // 180; straight up or a zero vector gives 0.
    if (std::fabs(d.x) <= kEps && std::fabs(d.y) <= kEps) {
        turn = 0;
        tilt = d.z > kEps || std::fabs(d.z) <= kEps ? 0 : 180;
        return;
    }
    double c = std::atan2(d.y, d.x);
    if (std::fabs(d.x) < kEps) c = d.y < 0 ? -kHalfPi : kHalfPi;
    tagSLm4x4s rz;
    slM4x4pRotZ(&rz, c);
    // Turning by c first reduces the tilt to an angle in the XZ plane.
    const qxpos p = slMultiM4x4(d, &rz);
    double t = std::atan2(p.z, p.x);
    if (std::fabs(p.x) < kEps) t = p.z < 0 ? -kHalfPi : kHalfPi;
    // Measured from the Z axis, hence the 90 degrees taken off: (1, 0, 0) has t = 0 and tilt -90,
    // (1, 0, 1) has t = 45 and tilt -45.
    tilt = (t - kHalfPi) / kDeg;
    turn = c / kDeg;
}

// Writes only derived fields and reads base values that it leaves alone, so it can run any number
// of times without the rotation adding up. Rotation.y adds to the tilt and rotation.z to the
// phase.
long MatrixStep(tagAttachment& a) {
    tagAttachPlace& p = *a.placement;
    const int32_t kind = a.definition->kind;
    const double Y = p.baseTiltY + p.rotation.y, Z = p.phaseZ + p.rotation.z;
    // The angles are negated here, which is why the base step stores tiltY with the opposite sign
    // to headMatrix. The IDX_UNIV_EX kinds follow further down, as they need partRotations[1].
    if (!IsUnivEx(kind)) p.orientation = slM3x3Concate(Ry(-(p.tiltY + Y)), Rz(-(p.turnZ + Z)));
    if (kind == kAttachStl || kind == kAttachStep) {
        const tagSLm4x4s R = slM4x4Concate(Ry(-Y), Rz(-Z));
        p.turnMatrix = p.partRotations[0] = R;
        p.resultPoint = slMultiM4x4(p.baseOffset, &R);
        p.partTransforms[0] = slM4x4Concate(R, T(p.partOrigins[0]));
        return 0;
    }
    if (IsUniversal(kind) || IsPdif(kind) || IsUnivEx(kind)) {
        // The two inclinations are opposite turns about X, so together they tilt about an inclined
        // axis. They cancel out when Y is 0, and with no inclination this is plain Ry(-Y).
        const tagSLm4x4s RY =
            IsUnivEx(kind) ? slM4x4Concate(slM4x4Concate(p.inclinationIn, Ry(-Y)), p.inclinationOut) : Ry(-Y);
        const tagSLm4x4s RZ = Rz(-Z);
        p.tiltMatrix = RY;
        p.turnMatrix = p.partRotations[0] = RZ;
        // Part 1 tilts and then turns; part 0 only turns.
        p.partRotations[1] = slM4x4Concate(RY, RZ);
        qxpos P;
        if (IsUniversal(kind)) {
            P = slMultiM4x4(p.headOffset, &p.partRotations[1]);
        } else {
            // The arm offset is added after the tilt and before the turn, so it swings about Z but
            // does not tilt.
            P = slMultiM4x4(Add(slMultiM4x4(p.headOffset, &RY), p.armOffset), &RZ);
        }
        // For IDX_UNIVERSAL with values 100 and 50 and no angles, P.z is -50 and the result is z =
        // -150. Tilted by 90 degrees, P.z is 0 and z becomes -100.
        p.resultPoint = {P.x, P.y, p.baseOffset.z + P.z};
        if (IsUnivEx(kind)) p.orientation = slM3x3Concate(p.headMatrix, p.partRotations[1]);
        p.partTransforms[0] = slM4x4Concate(RZ, T(p.partOrigins[0]));
        // Starts from part1Base and not from the last origin, which would add the turn again on
        // each call. It needs partTransforms[0] from the line before.
        p.partOrigins[1] = slMultiM4x4(p.part1Base, &p.partTransforms[0]);
        p.partTransforms[1] = slM4x4Concate(p.partRotations[1], T(p.partOrigins[1]));
        p.partTransforms[2] = slM4x4Concate(p.partRotations[2], T(p.partOrigins[2]));
        return 0;
    }
    // For the remaining kinds the mesh only turns about Z; the tilt affects the orientation alone.
    const tagSLm4x4s RZ = Rz(-Z);
    p.turnMatrix = p.partRotations[0] = RZ;
    p.resultPoint = slMultiM4x4(p.headPoint, &RZ);
    p.partTransforms[0] = slM4x4Concate(RZ, T(p.partOrigins[0]));
    return 0;
}

} // namespace

// Computes the placement from the definition alone and clears any rotation set before. A kind
// without a case returns -1001 after these fields have already been reset.
long qxlBuildAttachmentParam(tagAttachment* attachment) {
    if (!attachment || !attachment->definition || !attachment->placement) return -1001;
    tagAttachPlace& p = *attachment->placement;
    const double* v = attachment->definition->values;
    const int32_t kind = attachment->definition->kind;
    p.resultPoint = p.baseOffset = p.headOffset = {0, 0, 0};
    p.tiltX = p.tiltY = p.turnZ = p.baseTiltY = p.phaseZ = 0;
    p.rotation = {0, 0, 0};
    const qxpos zero{0, 0, 0};
    switch (kind) {
    case kAttachStdType1:
    case kAttachStdType2:
        if (kind == kAttachStdType1) {
            p.baseOffset = {0, v[1], -v[2]};
            p.headOffset = {0, 0, -v[0]};
            // Stored as -90 although headMatrix turns by +90, since MatrixStep negates tiltY.
            p.tiltY = -90, p.phaseZ = v[7];
            slM4x4pRotY(&p.headMatrix, kHalfPi);
        } else {
            p.baseOffset = {0, 0, -v[2]};
            p.headOffset = {0, 0, -v[3]};
            // v[4] = 90 gives no tilt; v[4] = 30 gives tiltY = -60 and a headMatrix of 60 degrees.
            p.tiltY = -(90 - v[4]), p.phaseZ = v[5];
            p.headMatrix = Ry(90 - v[4]);
        }
        // The head offset is turned first and the base offset added after. For IDX_STDTYPE_1 with
        // v[0] = 80 and v[2] = 100 the point lies 80 from the Z axis at z = -100, the height of
        // the cross cylinder in the mesh.
        p.headPoint = Add(slMultiM3x3(p.headOffset, &p.headMatrix), p.baseOffset);
        p.partOrigins[0] = p.partOrigins[1] = p.part1Base = zero;
        break;
    case kAttachStl:
    case kAttachStep: {
        p.baseOffset = {v[0], v[1], v[2]};
        // Here headOffset is a direction from which only angles are taken, so headPoint is the
        // base offset alone.
        p.headOffset = {v[3], v[4], v[5]};
        double B = 0, C = 0;
        DirectionAngles(p.headOffset, B, C);
        p.tiltY = B, p.turnZ = C, p.phaseZ = v[6];
        p.headMatrix = slM3x3Concate(Ry(-B), Rz(-C));
        p.headPoint = p.baseOffset;
        p.partOrigins[0] = p.partOrigins[1] = p.part1Base = zero;
        break;
    }
    case kAttachStdStl:
    case kAttachStdStep:
    case kAttachStdBox:
    case kAttachStdCyl:
        // v[10] is the optional ">" angle of the definition line.
        p.tiltY = -v[10];
        p.headMatrix = Ry(v[10]);
        break;
    case kAttachUniversal:
    case kAttachUniversalStep:
    case kAttachUnivPdif:
    case kAttachUnivPdifStep:
        p.baseOffset = {0, 0, -v[0]};
        p.headOffset = {0, 0, -v[1]};
        p.phaseZ = v[2];
        p.headMatrix = Identity();
        p.partOrigins[0] = zero;
        if (IsPdif(kind)) {
            p.armOffset = {0, v[3], 0};
            p.headPoint = Add(Add(p.baseOffset, p.headOffset), p.armOffset);
            // Part 1 sits beside the Z axis by v[3], at the same depth as it has in the kinds
            // without an arm.
            p.partOrigins[1] = p.part1Base = {0, v[3], -v[0]};
        } else {
            p.headPoint = Add(p.baseOffset, p.headOffset);
            p.partOrigins[1] = p.part1Base = {0, 0, -v[0]};
        }
        break;
    case kAttachUnivEx:
    case kAttachUnivExStep:
        p.baseOffset = {v[3], v[4], -v[5]};
        // v[0] to v[2] give the head point and v[3] to v[5] the tilt point, so the offset is their
        // difference: v[2] = 200 and v[5] = 120 give a base z of -120 and a head z of -80.
        p.headOffset = {v[0] - v[3], v[1] - v[4], -(v[2] - v[5])};
        p.tiltX = v[6], p.tiltY = -v[7], p.turnZ = v[8], p.phaseZ = v[10];
        p.headMatrix = slM3x3Concate(slM3x3Concate(Rx(-v[6]), Ry(v[7])), Rz(-v[8]));
        p.headPoint = p.baseOffset;
        p.swivelInclination = {-v[9], 0, 0};
        p.inclinationIn = Rx(-v[9]);
        p.inclinationOut = Rx(v[9]);
        p.partOrigins[0] = zero;
        p.partOrigins[1] = p.part1Base = {v[3], v[4], -v[5]};
        break;
    default:
        return -1001;
    }
    p.partOrigins[2] = zero;
    // The fixed part depends on baseTiltY only, so a later rotation does not move it.
    p.partRotations[2] = p.part2RotationCopy = slM4x4Concate(Ry(-p.baseTiltY), Rz(0));
    p.partTransforms[2] = slM4x4Concate(p.partRotations[2], T(p.partOrigins[2]));
    return MatrixStep(*attachment);
}

// The rotation, in degrees, replaces the last one: 30 followed by 45 gives 45, not 75. The base
// values must already come from qxlBuildAttachmentParam.
long qxlRotateAttachment(tagAttachment* attachment, const qxpos* rotation) {
    if (!attachment || !rotation || !attachment->definition || !attachment->placement) return -1001;
    attachment->placement->rotation = *rotation;
    return MatrixStep(*attachment);
}
