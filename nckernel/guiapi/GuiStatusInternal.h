#pragma once

// The project initialisation's reset of the turning section settings: 6, 0, 150 and 0.
void ResetTurningSectionSettings();
