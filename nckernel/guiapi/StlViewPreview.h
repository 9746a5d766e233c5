#pragma once

// The STL view's model as the preview of kind 0x2000 shows it: its drawing, its fit, and the start
// and end of the preview's life.

struct QxViewCtx;

// Draws the loaded model through the placement, shaded; nothing without a model. Leaves the line
// drawing state behind.
void DrawSTLViewModel();
// Fits the view to the model's extents (-100..100 on every axis without a model); 0.
long FitPreviewToSTLModel(QxViewCtx* view);
// A new preview: the working copy of an earlier one is forgotten (its file stays) and the placement
// and formats start afresh.
void BeginSTLViewPreview();
// The preview closes: the model is freed and the working copy deleted.
void EndSTLViewPreview();
