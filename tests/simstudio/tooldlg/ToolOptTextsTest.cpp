// The optimisation page's labels read as the values they name: the depth of cut, the two engagements,
// the feeds measured at them and the spindle value, and the heading over the calculation's results.
#include "simstudio/tooldlg/ToolOptPage.h"

#include "ToolMillFakes.h"
#include "ToolMillViewFakes.h"

#include <gtest/gtest.h>

using namespace millfake;

TEST(ToolOptTextsTest, LabelsNameTheValuesOfTheFeedModel) {
    FakeControls controls;
    FakeMillKernel kernel;
    FakePageHost host;
    ToolOptModel page(controls, kernel, host, 4);
    page.Init();
    const std::pair<int, std::wstring> expected[] = {
        {1556, L"Depth of cut"}, {1558, L"Engagement 1(%)"}, {1559, L"Engagement 2(%)"}, {1562, L"Feed1"},
        {1563, L"Feed2"},        {1564, L"Spindle speed"},   {1572, L"Engagement (%)"},  {1573, L"Feed"},
        {1097, L"Calculate"},    {1098, L"Result"},
    };
    for (const auto& [id, text] : expected)
        EXPECT_EQ(controls[id].text, text) << id;
}
