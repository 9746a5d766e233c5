#pragma once

// The drawing and extents of the single-object previews: the holder, the turning tool (bite), the
// attachment (index head) and the user-defined tool outline.

#include "cutsolid/sltypes.h"

#include <vector>

class CQxOutlines;
struct QxViewCtx;
struct tagAttachment;
struct tagHolderList;
struct tagToolList;
struct udefparam;

// The holder the holder preview shows; null for none. The record belongs to whoever sets it.
tagHolderList*& PreviewHolder();

// The turning tool the bite preview shows, with its built shape; null for none. The record belongs
// to whoever sets it.
tagToolList*& PreviewBiteTool();

// The index-head preview's parameters: tool point, tool direction, a second point (x, y, z each), tilt
// angle in degrees and pivot (x, y, z).
inline constexpr int kIndexHeadPreviewParams = 13;
double* IndexHeadPreviewParams();

// With both corners given, fills them with the preview holder's box (x and z over its outline, y 0
// to 100; all 0 without a holder); otherwise draws the holder's outline with a point at the origin.
// 0.
long DrawHolderPreview(qxpos* min, qxpos* max);

// The angle an attachment is shown turned by, from its type's values (degrees).
double PreviewAttachmentAngle(const tagAttachment& attachment);

// The bite's turn by minus its mounting angle: about Z on a lathe or when the lathe plane is neither
// 13 nor 17, else about X (row vectors multiplied from the left).
void GetBiteRotation(tagSLm4x4s* matrix);
// The bite preview's box: sub-modes 0 and 2 the insert alone, 1 and 3 the whole tool with its
// attachment and the origin. -1 without corners, without a bite shape or for another sub-mode; the
// corners are then left as they are.
long GetBitePreviewBounds(long subMode, qxpos* min, qxpos* max);
// The draw operation of the bite preview: the tool mounted as on the machine, its tip marked, and its
// attachment. 0.
long DrawBitePreview(QxViewCtx* view);

// The attachment preview: the attachment, the line of its second axis (universal heads), the arrow
// from the tool point along the tool direction and the point "P" at the tool point.
void DrawAttachmentPreview(QxViewCtx* view);
// Fits the view to the attachment's parts and tool point; nothing without a part or for a flat box.
void FitAttachmentPreview(QxViewCtx* view);

// The outline of a user-defined tool and its picked edge (element code 0: none).
CQxOutlines& PreviewOutline();
struct PreviewOutlinePick {
    unsigned long edge = 0;
    unsigned long element = 0;
};
PreviewOutlinePick& PreviewOutlineSelection();
// Replaces the outline by the points and clears the picked edge; 0.
long SetPreviewOutline(const std::vector<udefparam>& points);
// The outline preview's draw operation: its edges and vertices, the picked edge highlighted; in a pick
// the named selection drawing.
void DrawPreviewOutline(QxViewCtx* view, long drawFlags);
// Ends the outline pick: unless it hit a named edge the result is returned and nothing changes;
// otherwise the hit with the largest element code (the smaller edge at equal codes) is picked.
long PickPreviewOutline(QxViewCtx* view);
// The outline's box: x and z over the edges' start points, from 0 to 1 at least; y 0.
void GetPreviewOutlineBounds(qxpos* min, qxpos* max);
