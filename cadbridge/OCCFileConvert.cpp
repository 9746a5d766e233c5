/*
 * Answers the default deflection query by measuring the model's bounding-box diagonal, and leaves
 * making the query object to the factory.
 */
#include "cadbridge/cadbridge.h"

#include "cadbridge/convert/Deflection.h"
#include "cadbridge/convert/ModelConverter.h"

#include <new>

namespace {

constexpr long kConverterType = 1;

} // namespace

OCCFileConvert::~OCCFileConvert() = default;

long OCCFileConvert::GetDefaultDeflection(const std::wstring& path, double& deflection) {
    try {
        std::string native;
        double diagonal = 0.0;
        if (path.empty() || !cadbridge::NativeModelPath(path, native) ||
            !cadbridge::ModelFileDiagonal(native, diagonal)) {
            return -1;
        }
        // Set only after both steps succeeded, so a failure leaves the caller's value alone; a
        // diagonal of 250 gives 0.25.
        deflection = cadbridge::DefaultLinearDeflection(diagonal);
        return 0;
    } catch (...) { // nothing escapes into callers that only know status codes
        return -1;
    }
}

OCCFileConvert* OCCFileConvertFactory::CreateInstance(long type) {
    if (type != kConverterType) return nullptr;
    // Null when memory runs out too, instead of an exception.
    return new (std::nothrow) OCCFileConvert();
}

void OCCFileConvertFactory::DestroyInstance(OCCFileConvert* instance) {
    delete instance;
}
