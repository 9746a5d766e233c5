#pragma once

// Kernel-state fixture of the coordinate tests: fresh interpreter positions, one channel, an empty
// work table and block words, and every motion record captured as it is put.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"

#include <gtest/gtest.h>

#include <vector>

struct CapturedRecord {
    int code = 0;
    std::vector<double> values;
    int headType = 0;
    int pathClass = 0;
};

class CoordKernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNcKernelState();
        ResetNcInterpState();
        GetNcInterpreterState() = NcInterpreterState{};
        NcChannelTable& channels = GetNcChannelTable();
        channels = NcChannelTable{};
        for (int i = 0; i < kNcChannelCount; ++i)
            channels.records[i].originIndex = i;
        ResetCoordinateState();
        ModalMotionSuppressed() = 0;
        ResetWorkCoordinateTable();
        SetWorkSelectionDialect({FanucSelectWork, FanucNotifyWorkChange});
        LayOutWordChains(GetNcWordTable());
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        // An empty program text: a message quotes the block at the text position, and the text an
        // earlier test left (or its emptied buffer behind a stale end) would stand in for it.
        ASSERT_EQ(AllocNcTextBuffer(), 0);
        Records().clear();
        SetMotionRecordInterceptor(Capture);
        SetCompensationPassThrough(true);
    }

    void TearDown() override {
        SetMotionRecordInterceptor(nullptr);
        SetCompensationPassThrough(false);
        FreeMessageList();
    }

    static std::vector<CapturedRecord>& Records() {
        static std::vector<CapturedRecord> records;
        return records;
    }

    // Records of one code, in order.
    static std::vector<CapturedRecord> RecordsOf(int code) {
        std::vector<CapturedRecord> out;
        for (const CapturedRecord& r : Records())
            if (r.code == code) out.push_back(r);
        return out;
    }

    // Clears the block's words and sets the given ones ("X", 10.0 ...).
    static void Block(std::initializer_list<std::pair<wchar_t, double>> words) {
        LayOutWordChains(GetNcWordTable());
        for (const auto& [letter, value] : words)
            AddWord(letter, value);
    }
    static void AddWord(wchar_t letter, double value) {
        NcWordSlot* w = &GetNcWordTable().slots[NcWordSlotIndex(letter)];
        while (w->setMark != 0 && w->next)
            w = w->next;
        w->setMark = 1;
        w->value = value;
    }

    static void SetEntry(int index, double x, double y, double z) {
        WorkCoordEntry& e = WorkCoordinateTable()[index];
        e.offset[0] = x, e.offset[1] = y, e.offset[2] = z;
    }

    // A definition with a value and option words.
    static NcCommandDef Def(double value, std::initializer_list<const wchar_t*> options = {}) {
        NcCommandDef d;
        d.value = value;
        int i = 0;
        for (const wchar_t* o : options) {
            for (int k = 0; k < kNcOptionLength && o[k]; ++k)
                d.options[i][k] = o[k];
            ++i;
        }
        return d;
    }

private:
    static void Capture(int code, const double* values, int headType, int pathClass) {
        CapturedRecord r;
        r.code = code;
        r.values.assign(values, values + code % 100);
        r.headType = headType;
        r.pathClass = pathClass;
        Records().push_back(r);
    }
};

// A kinematic routine that records its requests (per routine slot) and answers (1, 2, 3).
struct FakeKinematics {
    static std::vector<std::pair<int, int>>& Requests() {
        static std::vector<std::pair<int, int>> requests;
        return requests;
    }
    template <int Slot>
    static double* Routine(double* result, int request, double*, double*, double*, double*) {
        Requests().emplace_back(Slot, request);
        result[0] = 1, result[1] = 2, result[2] = 3;
        return result;
    }
};
