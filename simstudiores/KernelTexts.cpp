#include "simstudiores/KernelTexts.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace simstudiores {
namespace {

const KernelText kLabels[] = {
#include "simstudiores/kernel_labels_app.inc"
#include "simstudiores/kernel_labels_interp.inc"
#include "simstudiores/kernel_labels_status.inc"
#include "simstudiores/kernel_labels_holes.inc"
};

const KernelText kMessages[] = {
#include "simstudiores/kernel_messages_app.inc"
#include "simstudiores/kernel_messages_motion.inc"
#include "simstudiores/kernel_messages_program.inc"
#include "simstudiores/kernel_messages_machine.inc"
#include "simstudiores/kernel_messages_checks.inc"
};

// The kernel searches its tables in id order; the files list them as they read best.
KernelTextTable SortedOnce(const KernelText* begin, const KernelText* end, std::vector<KernelText>& store) {
    store.assign(begin, end);
    std::stable_sort(store.begin(), store.end(),
                     [](const KernelText& a, const KernelText& b) { return a.id < b.id; });
    return {store.data(), store.size()};
}

} // namespace

KernelTextTable KernelLabelTexts() {
    static std::vector<KernelText> store;
    static const KernelTextTable table = SortedOnce(std::begin(kLabels), std::end(kLabels), store);
    return table;
}

KernelTextTable KernelMessageTexts() {
    static std::vector<KernelText> store;
    static const KernelTextTable table = SortedOnce(std::begin(kMessages), std::end(kMessages), store);
    return table;
}

} // namespace simstudiores
