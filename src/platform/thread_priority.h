#pragma once
// Work a person waits for but does not watch (a query, a suggestion fetch)
// runs a little below the thread that draws the window: when both want one
// of the few cores, the window gets it first and never stalls behind its own
// background work.

namespace quenlit {

// How far below the window's thread its background work runs.
inline constexpr int kBackgroundSteps = 5;

// Lowers the calling thread's priority by `steps` nice steps, to at most the
// lowest there is; never raises it, and leaves it as it was when the system
// refuses. Threads the caller starts afterwards begin at the lowered one.
void LowerThreadPriority(int steps);

// The calling thread's nice value (-20, the highest, to 19).
int ThreadNiceValue();

}  // namespace quenlit
