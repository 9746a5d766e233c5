#include "toolform/cutting/ExtendedVolumes.h"

#include "cutsolid/slfacets.h"
#include "toolform/toolform.h"

namespace cutting {

namespace {

void DestroyAll(std::vector<tagfacets*>& list) {
    for (tagfacets* f : list)
        slDestroyFacets(f);
    list.clear();
}

} // namespace

ExtendedVolumes::~ExtendedVolumes() {
    DestroyAll(edge);
    DestroyAll(shank);
}

bool ExtendedVolumes::Build(tagToolList& tool, qxpos s, qxpos e, const tagSLm4x4s& posture, long attribute,
                            bool withShank) {
    DestroyAll(edge);
    DestroyAll(shank);
    tool.BuildEdgeVolumeEx(edge, s, e, posture, attribute);
    if (withShank) tool.BuildShankVolumeEx(shank, s, e, posture, attribute);
    return !edge.empty() || !shank.empty();
}

std::vector<tagfacets*> ExtendedVolumes::TakeEdge() {
    std::vector<tagfacets*> out;
    out.swap(edge);
    return out;
}

} // namespace cutting
