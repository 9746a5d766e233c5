// Tool-part checks of one milling move: which of cutting edge, shank and holder are tested against
// the stock, the swept volume of each, the test (synchronous or on the worker pool) and the collision
// flags gathered from them.
#pragma once

#include <vector>

#include "cutsolid/sltypes.h"

struct SLbass;
struct BassCollision;
struct tagfacets;
struct tagToolList;
struct tagToolShape;

namespace cutting {

class MillMoveChecks {
public:
    enum Part { kEdge = 1, kShank = 2, kHolder = 4 };

    MillMoveChecks(SLbass* bass, long mode, double tolerance)
        : bass_(bass), mode_(mode), tolerance_(tolerance) {}
    ~MillMoveChecks() { Destroy(); }
    MillMoveChecks(const MillMoveChecks&) = delete;
    MillMoveChecks& operator=(const MillMoveChecks&) = delete;

    void Plan(const tagToolList& tool, qxpos s, qxpos e, const tagSLm4x4s& worldToTool, long cutFlags,
              long axial);
    int plan() const { return plan_; }
    int moveClass() const { return class_; }
    qxpos edgeStart() const { return edgeStart_; }
    double extension() const { return extension_; }

    long CheckEdge(tagToolList* tool, const tagSLm4x4s& posture, const tagSLm4x4s& inverse, long axial);
    // first: only the first piece of the chain in use; rest: all pieces after it.
    long CheckShank(tagToolList* tool, const tagSLm4x4s& posture, const tagSLm4x4s& inverse, long axial,
                    bool first = true, bool rest = true);
    long CheckHolder(tagToolList* tool, const tagSLm4x4s& posture, const tagSLm4x4s& inverse,
                     const qxpos* protrusionDir, long axial);
    // Waits for the pending checks and folds them into the flags; the flags (an error replaces them).
    long Gather();
    long flags() const { return flags_; }

private:
    // Quick rejection: whether a box in the model's body coordinates, widened by `margin`, misses the
    // model's box.
    bool MissesModel(tagMinMax3 box, double margin) const;
    // Box of rings first..last (raised by zOffset, the last one also raised by topRaise more, as the
    // extension of the checked part) turned by the posture, placed at both ends of the move and
    // turned into body coordinates, widened by the tolerance: whether it misses the model.
    bool SweepMisses(const tagToolShape& shape, int first, int last, double zOffset,
                     const tagSLm4x4s& posture, double topRaise = 0) const;
    // The same for a box in tool coordinates.
    bool BoxSweepMisses(const tagMinMax3& box, const tagSLm4x4s& posture) const;
    // Whether a volume's box, placed, misses the model by more than a grid pitch.
    bool VolumeMisses(const tagfacets& volume, const tagSLm4x4s& place) const;
    void CollidePartVolume(int kind, tagfacets* volume, const tagSLm4x4s& place);
    void SweepAndCollide(int kind, const tagToolShape& shape, double limit, const tagSLm4x4s& posture,
                         const tagSLm4x4s& inverse, long axial, qxpos from);
    void Store(long error) { flags_ = error; }
    // An outcome is OR-ed into the flags, never into a stored error: its code would change.
    void Add(long outcome) {
        if (flags_ >= 0) flags_ |= outcome;
    }
    void Destroy();

    SLbass* bass_;
    long mode_;
    double tolerance_;
    int plan_ = 0;
    int class_ = 0;
    bool protrusion_ = false;
    qxpos s_{}, e_{}, edgeStart_{};
    double extension_ = 0;
    long flags_ = 0;
    struct Pending {
        int kind;
        BassCollision* handle;
    };
    std::vector<Pending> pending_;
    bool gathered_ = false;
    bool wholeShankChecked_ = false; // the shank of a shape without shank pieces
};

} // namespace cutting
