/*
 * Forwards the combined holder page's calls to the kernel's combination editor, which is fetched
 * anew through GetInstance each time. Nothing is cached here, so the rows and counts the page
 * reads are whatever its earlier Init, Set, add, remove and swap calls left in that editor. Reads
 * copy the kernel's records into the page's own structures, so the page holds no kernel pointers.
 * The last function hands this wiring to the holder dialog's kernel calls.
 */
#include "simstudio/tooldlg/ToolHolderCombKernelCalls.h"

#include "simstudio/tooldlg/ToolMillKernelCalls.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiHolderCombine.h"
#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiPreviewLine.h"
#include "nckernel/GuiToolView.h"

#include <cwchar>

namespace {

CHolderCombine& Editor() {
    return CHolderCombine::GetInstance();
}

} // namespace

void ToolHolderCombKernelCalls::Init(long channel) {
    Editor().Init(channel);
}

long ToolHolderCombKernelCalls::Set(long number) {
    return Editor().Set(number);
}

bool ToolHolderCombKernelCalls::Get(long row, HolderCombItem& item) const {
    const tagToolViewItem* it = Editor().Get(row);
    // A row without an item returns false and leaves the caller's structure as it was.
    if (it == nullptr) return false;
    item.number = it->number;
    item.nameIndex = it->icon;
    // The comment is a fixed array: the bound, counted in elements rather than bytes, stops the
    // copy at the array's end when the text fills it without a terminator.
    item.comment.assign(it->comment, wcsnlen(it->comment, sizeof it->comment / sizeof it->comment[0]));
    item.diameter = it->size1;
    item.length = it->size2;
    return true;
}

bool ToolHolderCombKernelCalls::GetParam(long row, HolderCombPart& part) const {
    const CHolderCombine::HolderCombineParam* p = Editor().GetParam(row);
    if (p == nullptr) return false;
    part.item = p->index;
    part.length = p->length;
    return true;
}

long ToolHolderCombKernelCalls::GetHolderCount() const {
    return static_cast<long>(Editor().GetHolderCount());
}

long ToolHolderCombKernelCalls::GetParamCount() const {
    return static_cast<long>(Editor().GetParamCount());
}

void ToolHolderCombKernelCalls::AddParam(long item) {
    Editor().AddParam(item);
}

void ToolHolderCombKernelCalls::RemoveParam(long part) {
    Editor().RemoveParam(part);
}

void ToolHolderCombKernelCalls::SwapParam(long a, long b) {
    Editor().SwapParam(a, b);
}

void ToolHolderCombKernelCalls::SetSelectParam(long item) {
    Editor().SetSelectParam(item);
}

bool ToolHolderCombKernelCalls::GetMinMax(double& maxX, double& maxZ) {
    qxpos min{}, max{};
    // The editor reports both corners, but just the upper one is passed on; without an extent
    // neither output is written.
    if (!Editor().GetMinMax(min, max)) return false;
    maxX = max.x;
    maxZ = max.z;
    return true;
}

void ToolHolderCombKernelCalls::Term() {
    Editor().Term();
}

long ToolHolderCombKernelCalls::guiSetCurCombineHolderlistData() {
    // The leading :: picks the kernel export; without it the call would resolve to this member and
    // recurse without end.
    return ::guiSetCurCombineHolderlistData();
}

long ToolHolderCombKernelCalls::guiCheckCombineHolderParams(long number) {
    return ::guiCheckCombineHolderParams(number);
}

ToolHolderCombCalls* ToolHolderKernelCalls::CombineCalls() {
    // Built on the first call and kept until the program ends; callers get a borrowed pointer and
    // must not delete it.
    static ToolHolderCombKernelCalls calls;
    return &calls;
}
