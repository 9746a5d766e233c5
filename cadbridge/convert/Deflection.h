// The tessellation rule documented in cadbridge.h.
#pragma once

namespace cadbridge {

inline constexpr double kDefaultDeflectionRatio = 1e-3; // of the bounding-box diagonal
inline constexpr double kMinimumDefaultDeflection = 1e-4;
inline constexpr double kFinestDeflectionRatio = 1e-5;   // of the diagonal; bounds the mesh size
inline constexpr double kDefaultAngularDeflection = 0.5; // radians

double DefaultLinearDeflection(double diagonal);

// The deflection a conversion uses for the value a caller gave.
double EffectiveLinearDeflection(double requested, double diagonal);
double EffectiveAngularDeflection(double requested);

} // namespace cadbridge
