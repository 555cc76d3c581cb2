// The harness's script as the platform meets it through a sink of the
// test's own: what each frame is given, the close it ends with, and what a
// full script or queue does.
#include "harness/scripted_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingSink final : public EventSink {
public:
    std::vector<Event> queued;
    int room = 1000;

    bool Queue(const Event& event) override {
        if (room == 0) return false;
        --room;
        queued.push_back(event);
        return true;
    }
    bool CloseWaiting() const override {
        for (const Event& event : queued)
            if (event.kind == EventKind::Close) return true;
        return false;
    }
    // The codes queued since the last call; a close counts as -1.
    std::vector<int> Take() {
        std::vector<int> codes;
        for (const Event& event : queued)
            codes.push_back(event.kind == EventKind::Close ? -1 : event.code);
        queued.clear();
        return codes;
    }
};

Event Key(int code) {
    return {EventKind::KeyDown, 0, code, 0, 0};
}

using Codes = std::vector<int>;

} // namespace

TEST(ScriptedEvents, EachFrameGetsWhatIsDueInFrameOrderThenTheOrderGiven) {
    ScriptedEvents script;
    RecordingSink sink;
    const int scheduled[][2] = {{3, 1}, {1, 2}, {1, 3}, {0, 4}, {2, 5}, {1, 6}};
    for (const auto& entry : scheduled) ASSERT_TRUE(script.Schedule(entry[0], Key(entry[1])));
    script.Pump(sink, 0);
    EXPECT_EQ(sink.Take(), Codes{4});
    script.Pump(sink, 1);
    EXPECT_EQ(sink.Take(), (Codes{2, 3, 6}));
    script.Pump(sink, 1);
    EXPECT_EQ(sink.Take(), Codes{});
    // Late for its frame: it comes with the next pump, before what is due later.
    ASSERT_TRUE(script.Schedule(0, Key(7)));
    script.Pump(sink, 2);
    EXPECT_EQ(sink.Take(), (Codes{7, 5}));
    script.Pump(sink, 3);
    EXPECT_EQ(sink.Take(), Codes{1});
}

TEST(ScriptedEvents, TheWindowClosesOnceAtTheFrameLimitAfterTheLastEvent) {
    ScriptedEvents script;
    RecordingSink sink;
    script.SetFrameLimit(2);
    ASSERT_TRUE(script.Schedule(3, Key(9)));
    script.Pump(sink, 2);
    EXPECT_EQ(sink.Take(), Codes{}); // the script is not done yet
    script.Pump(sink, 3);
    EXPECT_EQ(sink.Take(), (Codes{9, -1}));
    script.Pump(sink, 4);
    EXPECT_EQ(sink.Take(), Codes{});

    // A close that waits already is enough.
    ScriptedEvents closed;
    closed.SetFrameLimit(0);
    sink.queued = {{EventKind::Close, 0, 0, 0, 0}};
    closed.Pump(sink, 0);
    EXPECT_EQ(sink.Take(), Codes{-1});
}

TEST(ScriptedEvents, ABlockingReadGetsTheNextEventsOneByOneWhateverTheirFrame) {
    ScriptedEvents script;
    RecordingSink sink;
    ASSERT_TRUE(script.Schedule(60, Key(2)));
    ASSERT_TRUE(script.Schedule(50, Key(1)));
    EXPECT_TRUE(script.Hurry(sink, 0));
    EXPECT_EQ(sink.Take(), Codes{1});
    EXPECT_TRUE(script.Hurry(sink, 0));
    EXPECT_EQ(sink.Take(), Codes{2});
    EXPECT_FALSE(script.Hurry(sink, 0));
}

TEST(ScriptedEvents, AFullQueueKeepsTheRestForLaterAndAFullScriptRefusesMore) {
    static ScriptedEvents script; // large: its events are a fixed array
    script = ScriptedEvents();
    RecordingSink sink;
    sink.room = 1;
    ASSERT_TRUE(script.Schedule(0, Key(1)));
    ASSERT_TRUE(script.Schedule(0, Key(2)));
    script.Pump(sink, 0);
    EXPECT_EQ(sink.Take(), Codes{1});
    sink.room = 5;
    script.Pump(sink, 0);
    EXPECT_EQ(sink.Take(), Codes{2});

    script = ScriptedEvents();
    int accepted = 0;
    while (accepted < 100000 && script.Schedule(accepted, Key(1))) ++accepted;
    EXPECT_EQ(accepted, 4096);
}

TEST(ScriptedEvents, DroppedAtTheEndOfARunItStartsTheNextOneEmpty) {
    ScriptedEvents script;
    RecordingSink sink;
    ASSERT_TRUE(script.Schedule(0, Key(1)));
    script.SetFrameLimit(0);
    script.Dropped();
    script.Pump(sink, 5);
    EXPECT_EQ(sink.Take(), Codes{}); // neither the event nor the limit's close
    EXPECT_FALSE(script.Hurry(sink, 5));
}
