// The platform's side of the event seam with a source of the test's own:
// where it is asked for events, what it hears of presented frames, and when
// it is let go.
#include "platform/event_source.h"
#include "platform/events.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StubSource final : public EventSource {
public:
    std::vector<Event> due;   // queued at the next pump
    std::vector<Event> later; // one at a time to a blocking read
    std::vector<std::string> heard;
    int lastPumpFrame = -1;
    int dropped = 0;

    void Pump(EventSink& sink, int frame) override {
        lastPumpFrame = frame;
        for (const Event& event : due) EXPECT_TRUE(sink.Queue(event));
        due.clear();
    }
    bool Hurry(EventSink& sink, int frame) override {
        heard.push_back("hurry " + std::to_string(frame));
        if (later.empty()) return false;
        sink.Queue(later.front());
        later.erase(later.begin());
        return true;
    }
    void Drawn(int frame) override { heard.push_back("drawn " + std::to_string(frame)); }
    void Shown(int frame) override { heard.push_back("shown " + std::to_string(frame)); }
    void Dropped() override { ++dropped; }
};

Event Key(EventKind kind, int code, char text = 0) {
    return {kind, text, code, 0, 0};
}

// The sources live in the test, so none may outlast it in the platform.
class EventSourceTest : public ::testing::Test {
protected:
    void TearDown() override { ResetEvents(); }
    StubSource source;
};

} // namespace

TEST_F(EventSourceTest, ItsEventsAreTakenAsTheWindowSystemsAndTypedAsAUsKeyboardTypes) {
    UseEventSource(&source);
    const int kShift = 0x2A, kA = 0x1E, kB = 0x30, kCapsLock = 0x3A;
    source.due = {Key(EventKind::KeyDown, kShift),    Key(EventKind::KeyDown, kA),
                  Key(EventKind::KeyUp, kShift),      Key(EventKind::KeyDown, kB, 'x'),
                  Key(EventKind::KeyDown, kCapsLock), Key(EventKind::KeyDown, kA)};
    std::string typed;
    Event event;
    while (TakeEvent(event)) typed += event.text ? event.text : '.';
    EXPECT_EQ(typed, ".A.x.A"); // a given text stays; Caps Lock as the layout has it
    EXPECT_EQ(source.lastPumpFrame, 0);
    EXPECT_TRUE(KeyboardState()[kA] & 0x80);
}

TEST_F(EventSourceTest, HearsOfEachPresentedFrameAroundItsSwapAndPumpsByTheirCount) {
    UseEventSource(&source);
    PresentFrame();
    PresentFrame();
    EXPECT_EQ(source.heard, (std::vector<std::string>{"drawn 0", "shown 0", "drawn 1", "shown 1"}));
    EXPECT_EQ(PresentedFrameCount(), 2);
    Event event;
    EXPECT_FALSE(TakeEvent(event));
    EXPECT_EQ(source.lastPumpFrame, 2);
}

TEST_F(EventSourceTest, ABlockingReadHurriesItAndOneWithNothingLeftClosesTheWindow) {
    UseEventSource(&source);
    source.later = {Key(EventKind::KeyDown, 0x1E)};
    Event keys[4];
    ASSERT_EQ(TakeKeyEvents(keys, 4, true), 1);
    EXPECT_EQ(keys[0].text, 'a');
    EXPECT_FALSE(CloseWaiting());
    EXPECT_EQ(TakeKeyEvents(keys, 4, true), 0);
    EXPECT_TRUE(CloseWaiting());
    EXPECT_EQ(source.heard, (std::vector<std::string>{"hurry 0", "hurry 0"}));
}

TEST_F(EventSourceTest, IsDroppedOnceWhenReplacedOrAtTheEndOfTheRun) {
    StubSource other;
    UseEventSource(&source);
    UseEventSource(&source);
    EXPECT_EQ(source.dropped, 0);
    UseEventSource(&other);
    EXPECT_EQ(source.dropped, 1);
    PresentFrame();
    ResetEvents();
    EXPECT_EQ(other.dropped, 1);
    EXPECT_EQ(PresentedFrameCount(), 0);
    // SDL's queue again: the source is asked for nothing more.
    PresentFrame();
    Event event;
    TakeEvent(event);
    EXPECT_EQ(other.heard, (std::vector<std::string>{"drawn 0", "shown 0"}));
    EXPECT_EQ(other.lastPumpFrame, -1);
    EXPECT_EQ(source.dropped, 1);
}
