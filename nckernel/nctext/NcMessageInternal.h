#pragma once

// What the parts of the message list share among themselves.

#include "nckernel/NcMessage.h"

struct NcMessageDef;

// The installed error text of a definition, null when the tables have none for it.
const wchar_t* GetDefinitionErrorText(const NcMessageDef& def);
// The installed information text of a definition, null likewise.
const wchar_t* GetDefinitionInfoText(const NcMessageDef& def);

bool CreateMessageQueue();
bool HasMessageQueue();
void DestroyMessageQueue();
#include <vector>

// Takes the nodes out of the queue before they go back to the free list, in one pass over the queue
// (a run can leave a hundred thousand messages, most of them queued).
void DropQueuedMessages(std::vector<NcMessageNode*> nodes);
