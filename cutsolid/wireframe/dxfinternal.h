// Inner helpers of the DXF input and output: colour tables, the keyword table and the layer maps.
#pragma once

#include "cutsolid/slwireframe.h"

// Palette index of a DXF colour number, and the DXF colour number written for a palette index.
int ColorFromAci(int aci);
int AciFromColor(int color);

// True when the word is one of the DXF keywords the reader compares values with.
bool IsDxfKeyword(const wchar_t* word);

// A new map of WF_LAYERMAP_ENTRIES entries holding a copy of the built-in default map; null when memory
// is short. Does not change the current map.
tagLayerMap* NewDefaultLayerMap();
// Entries before the first negative number.
int LayerMapCount(const tagLayerMap* map);
