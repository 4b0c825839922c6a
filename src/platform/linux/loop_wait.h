// Waiting on the GUI thread for work that another thread does, with the thread's main loop running
// meanwhile: the windows go on answering, and the end signal is still taken.
#pragma once

#include <functional>

typedef struct _GThread GThread;
typedef void* gpointer;

namespace platform::linux_loop {

// Runs the main loop of the calling thread (the GUI thread's) until done() holds, timeoutMs have
// passed (a negative timeoutMs: no limit) or the end signal came; whether done() holds. The other thread wakes the loop
// with WakeTheWait once done() may have come true.
bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs);

// From any thread.
void WakeTheWait();

// A thread (g_thread_try_new, null when none could be made) that takes none of the process's
// signals: the end signal and the child-exit signal that the toolkit watches stay for the GUI
// thread, and so do they in the threads GLib starts from it.
GThread* StartThread(const char* name, gpointer (*run)(gpointer), gpointer data);

}  // namespace platform::linux_loop
