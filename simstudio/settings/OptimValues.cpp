#include "simstudio/settings/OptimValues.h"

#include "platform/Utf16.h"

#include <algorithm>

namespace {

std::wstring TextSlot(const tagGUIPackParams& pack, int k) {
    return platform::GetUtf16(pack.szText[k]);
}

int16_t Flag01(int16_t value) {
    return value != 0 ? 1 : 0;
}

} // namespace

void OptimMainValues::Load(const tagGUIPackParams& pack) {
    switches = static_cast<uint32_t>(PackIntSlot(pack, 0));
    edgeMargin = pack.dValue[0];
    toolMargin = pack.dValue[1];
    retractMargin = pack.dValue[2];
    fmtAttachment = PackIntSlot(pack, 1);
}

void OptimMainValues::Store(tagGUIPackParams& pack) const {
    PackIntSlot(pack, 0) = static_cast<int32_t>(switches);
    pack.dValue[0] = edgeMargin;
    pack.dValue[1] = toolMargin;
    pack.dValue[2] = retractMargin;
    PackIntSlot(pack, 1) = fmtAttachment;
}

void OptimFeedValues::Load(const tagGUIPackParams& pack) {
    mode = pack.bFlag[0];
    maxFeed = pack.dValue[0];
    minFeed = pack.dValue[1];
    defaultFeed = pack.dValue[2];
    feedPitch = pack.dValue[3];
    minDistance = pack.dValue[4];
    restriction = pack.bFlag[1];
}

void OptimFeedValues::Store(tagGUIPackParams& pack) const {
    pack.bFlag[0] = mode;
    pack.dValue[0] = maxFeed;
    pack.dValue[1] = minFeed;
    pack.dValue[2] = defaultFeed;
    pack.dValue[3] = feedPitch;
    pack.dValue[4] = minDistance;
    pack.bFlag[1] = restriction;
}

void OptimZangleValues::Load(const tagGUIPackParams& pack) {
    mode = pack.bFlag[0];
    on = pack.bFlag[1];
    std::copy_n(pack.dValue, 6, feeds.begin());
    std::copy_n(pack.dValue + 6, 6, percentages.begin());
}

void OptimZangleValues::Store(tagGUIPackParams& pack) const {
    pack.bFlag[0] = mode;
    pack.bFlag[1] = on;
    std::copy(feeds.begin(), feeds.end(), pack.dValue);
    std::copy(percentages.begin(), percentages.end(), pack.dValue + 6);
}

void OptimCornerValues::Load(const tagGUIPackParams& pack) {
    mode = pack.bFlag[0];
    on = pack.bFlag[1];
    graded = pack.bFlag[2];
    angle = pack.dValue[0];
    before = pack.dValue[1];
    after = pack.dValue[2];
    percentage = pack.dValue[3];
    feed = pack.dValue[4];
    std::copy_n(pack.dValue + 5, 5, points.begin());
    std::copy_n(pack.dValue + 10, 5, pointPercentages.begin());
    std::copy_n(pack.dValue + 15, 5, pointFeeds.begin());
}

void OptimCornerValues::Store(tagGUIPackParams& pack) const {
    pack.bFlag[0] = mode;
    pack.bFlag[1] = on;
    pack.bFlag[2] = graded;
    pack.dValue[0] = angle;
    pack.dValue[1] = before;
    pack.dValue[2] = after;
    pack.dValue[3] = percentage;
    pack.dValue[4] = feed;
    std::copy(points.begin(), points.end(), pack.dValue + 5);
    std::copy(pointPercentages.begin(), pointPercentages.end(), pack.dValue + 10);
    std::copy(pointFeeds.begin(), pointFeeds.end(), pack.dValue + 15);
}

void OptimAirValues::Load(const tagGUIPackParams& pack) {
    mode = pack.bFlag[0];
    on = pack.bFlag[1];
    feed = pack.dValue[0];
    nearFeed = pack.dValue[1];
    nearDistance = pack.dValue[2];
}

void OptimAirValues::Store(tagGUIPackParams& pack) const {
    pack.bFlag[1] = on;
    pack.dValue[0] = feed;
    pack.dValue[1] = nearFeed;
    pack.dValue[2] = nearDistance;
}

void OptimApproachValues::Load(const tagGUIPackParams& pack) {
    mode = pack.bFlag[0];
    on = pack.bFlag[1];
    feed = pack.dValue[0];
    percentage = pack.dValue[1];
    distance = pack.dValue[2];
}

void OptimApproachValues::Store(tagGUIPackParams& pack) const {
    pack.bFlag[1] = on;
    pack.dValue[0] = feed;
    pack.dValue[1] = percentage;
    pack.dValue[2] = distance;
}

void OptimMaterialValues::Load(const tagGUIPackParams& pack) {
    mode = pack.bFlag[0];
    on = pack.bFlag[1];
    count = std::min<int32_t>(PackIntSlot(pack, 0), kMaxMaterials);
    materialOverride = pack.dValue[0] * 100.0;
    stockOverride = pack.dValue[1];
    for (int i = 0; i < kMaxMaterials; ++i) {
        values[i] = pack.dValue[2 + i];
        names[i] = TextSlot(pack, 2 + i);
    }
}

void OptimMaterialValues::Store(tagGUIPackParams& pack) const {
    pack.bFlag[1] = Flag01(on);
    pack.dValue[0] = materialOverride * 0.01;
    pack.dValue[1] = stockOverride;
}

void LoadAnalysisValues::Load(const tagGUIPackParams& pack) {
    switches = static_cast<uint32_t>(PackIntSlot(pack, 0));
    channelCount = PackIntSlot(pack, 1);
}

void LoadAnalysisValues::Store(tagGUIPackParams& pack) const {
    PackIntSlot(pack, 0) = static_cast<int32_t>(switches);
}

int OptimModeStringId(int mode) {
    if (mode == 1) return 1211;
    if (mode == 0) return 1210;
    return 1212;
}
