// The station's state as monitor --json and the MQTT state carry it: the run/stop word by name,
// and no key for what the station did not report.
#include <gtest/gtest.h>

#include <QJsonObject>

#include "cli/monitor_report.h"

namespace {

using korvex::cli::SlotReport;
using korvex::cli::StationJson;

TEST(StateJson, TheRunStopWordByNameAndItsCodeAsReported) {
    struct Case {
        int Word;
        const char* Name;  // nullptr: no runStop key
    };
    // 4 is what the controllers show as stop; a word they do not use keeps only its code.
    const Case cases[] = {{0, "stop"}, {1, "run"},   {2, "programStop"}, {3, "programPause"},
                          {4, "stop"}, {5, nullptr}, {0xFFFF, nullptr}};
    for (const Case& c : cases) {
        SlotReport r;
        r.RunStop = c.Word;
        const QJsonObject o = StationJson(r);
        EXPECT_EQ(o["runStopCode"].toInt(-1), c.Word);
        if (c.Name)
            EXPECT_EQ(o["runStop"].toString(), c.Name) << c.Word;
        else
            EXPECT_FALSE(o.contains("runStop")) << c.Word;
    }
}

TEST(StateJson, WhatTheStationDidNotReportHasNoKey) {
    const QJsonObject quiet = StationJson(SlotReport{});
    for (const char* key : {"runStop", "runStopCode", "programPattern", "programStep",
                            "programRemainingS", "pvErrorCode", "pvErrorText"})
        EXPECT_FALSE(quiet.contains(key)) << key;
    // The keys of every state stay, null when there is nothing to say.
    for (const char* key : {"station", "model", "pv", "pvError", "sv", "unit", "output1", "output2",
                            "alarms", "program", "lamp", "error"})
        EXPECT_TRUE(quiet.contains(key)) << key;

    SlotReport r;
    r.PvError = 0x8008;  // an error code the display has no words for
    r.ProgramPattern = 3;
    r.ProgramStep = 7;
    r.ProgramRemainingS = 3725;
    const QJsonObject o = StationJson(r);
    EXPECT_EQ(o["pvErrorCode"].toInt(), 8);
    EXPECT_FALSE(o.contains("pvErrorText"));
    EXPECT_EQ(o["programPattern"].toInt(), 3);
    EXPECT_EQ(o["programStep"].toInt(), 7);
    EXPECT_EQ(o["programRemainingS"].toInt(), 3725);
}

}  // namespace
