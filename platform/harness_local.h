// The script's side of the event source, for the platform's own files.
#pragma once

// Queues the scripted events due by the presented frame count; with `next`
// set, the next one whatever its frame (a blocking read waits for it).
// Closes the window once the frame limit is reached and the script is done.
void ReleaseScript(bool next);
// True while scripted events are still to come.
bool ScriptPending();
// Called once per presented frame, after the swap: the script's clock.
void AdvanceEventFrame();
// The present observer's calls around the swap of the given frame.
void NotifyFrameDrawn(int frame);
void NotifyFrameShown(int frame);
