/*
 * Holds the one installed event source and the count of presented frames.
 */
#include "platform/event_source.h"
#include "platform/event_source_local.h"

namespace {

EventSource* installed = nullptr;
int presentedFrames = 0;

} // namespace

void UseEventSource(EventSource* source) {
    if (installed == source) return;
    EventSource* dropped = installed;
    installed = source;
    // The new source is already in place here, so `Dropped` can itself install another.
    if (dropped) dropped->Dropped();
}

EventSource* InstalledEventSource() {
    return installed;
}

int PresentedFrameCount() {
    return presentedFrames;
}

void CountPresentedFrame() {
    ++presentedFrames;
}

void ResetEventSource() {
    UseEventSource(nullptr);
    presentedFrames = 0;
}
