#pragma once

// Single-item updates of a channel's tool view when an entry is committed, and the item builders
// the tool-library browse lists share.

#include <cstdint>

struct tagAttachList;
struct ToolChannelRecord;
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
// Removes the attachment entry with the id from the channel's list: the mounted attachment is
// cleared first when it is that entry, and no station or previous-station record keeps pointing at it.
void DeleteAttachment(int channel, ToolChannelRecord& rec, int32_t id);
