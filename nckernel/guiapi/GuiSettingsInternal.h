#pragma once

// The optimisation groups 10-16 behind guiGetSimSetting / guiSetSimSetting: 0, or -1 for a group
// that is not one of them.

struct tagGUIPackParams;

long GetOptimGroup(long group, tagGUIPackParams& pack);
long SetOptimGroup(long group, tagGUIPackParams& pack);
