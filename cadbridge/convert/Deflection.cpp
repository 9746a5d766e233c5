/*
 * Replaces unusable deflection requests by defaults and keeps linear ones from getting too fine
 * for the model's size.
 */
#include "cadbridge/convert/Deflection.h"

#include <algorithm>
#include <cmath>

namespace cadbridge {

double DefaultLinearDeflection(double diagonal) {
    return std::max(kDefaultDeflectionRatio * diagonal, kMinimumDefaultDeflection);
}

double EffectiveLinearDeflection(double requested, double diagonal) {
    if (!std::isfinite(requested) || requested <= 0.0) return DefaultLinearDeflection(diagonal);
    // With a diagonal of 1000, a request of 0.001 becomes 0.01.
    return std::max(requested, kFinestDeflectionRatio * diagonal);
}

double EffectiveAngularDeflection(double requested) {
    if (!std::isfinite(requested) || requested <= 0.0) return kDefaultAngularDeflection;
    return requested;
}

} // namespace cadbridge
