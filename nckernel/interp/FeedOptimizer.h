#pragma once

// The move optimisers of the optimisation window: each writes window slot 0 with optimised feeds.

struct OptimizedMoveRecord;

// Feed optimisation: slope, corner, approach and limit rules applied to the move's feed records; an
// arc gets one feed, a line is cut into pieces where its feed changes.
void OptimizeFeedMove();
// Load optimisation: the load-derived feeds smoothed by the tool's settings, then written in pieces.
void OptimizeLoadFeedMove();

// The corner slow-downs spliced into a record's feed records.
void InsertAfterCornerRecord(OptimizedMoveRecord& record);
void InsertBeforeCornerRecord(OptimizedMoveRecord& record);
// The corner feed of a record for the feed a.
double CornerFeed(const OptimizedMoveRecord& record, double a);
