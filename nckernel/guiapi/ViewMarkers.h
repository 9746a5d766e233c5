#pragma once

// The markers a kernel view draws over its scene: the message marker of guiSetShowMessPos and the
// user points of setting group 9.

struct QxViewCtx;

// Each marker as an orange point of 3 pixels with its label 5 pixels above: the message marker ("TP")
// when it is on and the view's layer mask shares a bit with the marker's value; with the user points
// switched on, every point that is on, labelled with its name as a format of its 1-based number.
// Nothing for a null view.
void DrawViewMarkers(QxViewCtx* view);
