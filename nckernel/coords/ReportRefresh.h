#pragma once

// The refresh of the report rows after a report item was set.

// Without a program (an empty text counts as none): the pending message text becomes the cause of the next
// message (origin 0x1000118) and -1004 is returned. Otherwise the process rows of the current channel are
// rebuilt and the report run goes with the feed and Z optimisation off; the result is the run's.
int RefreshReportRows();
