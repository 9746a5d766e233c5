#pragma once

// The status panel's view: one entry per shown item, in the order of their places, pointing at the
// item's live texts and flags. One view serves all channels.

struct tagStatNCView;

// -1 for a channel above 4 (the view is left as it was), else 0.
long BuildStatusView(long channel);
tagStatNCView* GetStatusView();
void DestroyStatusView();
