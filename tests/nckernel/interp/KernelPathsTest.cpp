#include "nckernel/interp/KernelPaths.h"

#include <gtest/gtest.h>

#include <string>

TEST(KernelPaths, KindsIndicesAndFolders) {
    ResetKernelPaths();
    SetKernelPath(5, 3, L"/data/nc/O1000.nc", 0x11);
    std::wstring text;
    EXPECT_EQ(GetKernelPath(5, 0, text), 0);
    EXPECT_EQ(text, L"/data/nc/O1000.nc");
    EXPECT_EQ(GetKernelFolder(5, 4, text), 0);
    EXPECT_EQ(text, L"/data/nc/");
    EXPECT_EQ(GetKernelFolder(18, 1, text), 0);
    EXPECT_EQ(text, L"/data/nc/");

    SetKernelPath(3, 11, L"C:\\work\\a.txt", 0x11);
    SetKernelPath(3, 12, L"C:\\other\\b.txt", 0x11); // index out of range
    EXPECT_EQ(GetKernelPath(3, 12, text), -1);
    EXPECT_EQ(GetKernelFolder(3, 0, text), 0);
    EXPECT_EQ(text, L"C:\\work\\");
    EXPECT_EQ(GetKernelPath(99, 0, text), -1);

    SetKernelPath(8, 2, L"name.dat", 0x11);
    EXPECT_EQ(GetKernelFolder(8, 2, text), -1); // a bare name has no folder
    SetKernelPath(10, 1, L"/keep/me.x", 0x11);
    ResetKernelPaths();
    EXPECT_EQ(GetKernelPath(5, 0, text), -1);
    EXPECT_EQ(GetKernelPath(10, 1, text), 0);
}

TEST(KernelPaths, LongPathsStayWholeAndSmallBuffersRefuse) {
    const std::wstring deep = L"/" + std::wstring(400, L'a') + L"/file.nc";
    SetKernelPath(6, 4, deep, 0x11);
    std::wstring text;
    EXPECT_EQ(GetKernelPath(6, 4, text), 0);
    EXPECT_EQ(text, deep);
    wchar_t small[260];
    EXPECT_EQ(GetKernelPath(6, 4, small, 260), -1);
    EXPECT_EQ(small[0], 0);
    SetKernelPath(6, 4, L"/x/y.z", 0x11);
    EXPECT_EQ(GetKernelPath(6, 4, small, 260), 0);
    EXPECT_EQ(std::wstring(small), L"/x/y.z");
    SetKernelPath(6, 4, L"", 0x12); // clears the path, keeps the text's folder
    EXPECT_EQ(GetKernelPath(6, 4, text), -1);
}
