#pragma once

// What the parts of the message list share among themselves.

#include "nckernel/NcMessage.h"

struct NcMessageDef;

// The installed error text of a definition, null when the tables have none for it.
const wchar_t* GetDefinitionErrorText(const NcMessageDef& def);

bool CreateMessageQueue();
bool HasMessageQueue();
void DestroyMessageQueue();
// Takes a node out of the queue before it goes back to the free list.
void DropQueuedMessage(const NcMessageNode* node);
