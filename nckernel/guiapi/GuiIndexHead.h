#pragma once

// The index-head preview's attachment and its set-up.

#include <string>

struct tagAttachment;

// The attachment the index-head preview view shows: the preview sets it while it exists, null
// otherwise.
tagAttachment*& IndexHeadPreviewAttachment();

// Derives the tool point and direction the preview draws (and the second axis's line of the universal
// head with one) from type and values, stores type, the fifteen values and the three part files in the
// preview attachment and builds it (facets too when `build` is non-zero): 0 without a preview
// attachment, -1 for an unknown type (nothing changed), the tool library's code for an attachment
// without definition or placement, else the facet build's non-zero result or the placement build's
// result.
long SetIndexHeadPreview(long type, const double values[15], const std::wstring paths[3], long build);
