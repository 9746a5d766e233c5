#pragma once

// The travel of one rotary axis to a programmed word, as every kinematic routine answers it for
// request 30.

// Letter code 33 (A), 34 (B) or 35 (C) and the programmed word (null: absent, travel 0). The word
// and the zero-point offsets give the axis's target; the travel runs from the axis's present angle
// (CoordinateState::RotaryAxisAngle, which becomes the target) and is negated when the channel's
// MULTIAXIS line turns the axis the other way. The word is rewritten to the target, brought into
// [0, 360). A word that is not a finite number moves nothing and is left as it was.
double SelectRotarySolution(int letterCode, double* word);
