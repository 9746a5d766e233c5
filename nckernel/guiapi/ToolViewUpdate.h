#pragma once

// Single-item updates of a channel's tool view when an entry is committed, and the item builders
// the tool-library browse lists share.

#include <cstdint>

struct tagAttachList;
struct tagToolViewItem;

// Refill or insert the item of the current tool entry, the current holder, or an attachment.
void UpdateToolViewToolItem(long channel);
void UpdateToolViewHolderItem(long channel);
void UpdateToolViewAttachItem(long channel, const tagAttachList* attachment);
long AttachTypeToViewIcon(long type);
// The second-list letter as a view code: S 0, T 1, Q 2, L 3, R 4, any other 5.
int32_t ToolViewLetterCode(uint32_t letter);
tagToolViewItem* NewToolViewItem();
void FreeToolViewItems(tagToolViewItem* first);
struct tagHolderList;
void FillHolderViewItem(tagToolViewItem& item, const tagHolderList& holder);
void RefreshCombinedHolderItems(long channel);
