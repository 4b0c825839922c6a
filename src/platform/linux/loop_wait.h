// Waiting for work that another thread does. Work that may wait on another program or a desktop
// service is handed to a worker (AwaitOffTheWindow in platform/waits.h) and its result comes back
// through the GUI thread's loop; RunLoopUntil is what is left for a caller on the GUI thread that
// needs its answer before it returns, with a limit of its own.
#pragma once

#include <functional>
#include <mutex>

typedef struct _GThread GThread;
typedef struct _GCancellable GCancellable;
typedef void* gpointer;
typedef int GPid;

namespace platform::linux_loop {

// Runs the main loop of the calling thread (the GUI thread's) until done() holds, timeoutMs have
// passed (a negative timeoutMs: no limit) or the end signal came; whether done() holds. What makes
// done() come true arrives as an event of that loop (an answer of AwaitOffTheWindow).
bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs);

// A thread (g_thread_try_new, null when none could be made) with the caller's mask, which blocks
// none of the program's signals: what the thread starts begins with them open.
GThread* StartThread(const char* name, gpointer (*run)(gpointer), gpointer data);

// The wait that a worker's work belongs to: what tells the work to give up once its limit has
// passed. Shared by the worker and the GUI thread.
class Waiting {
public:
    Waiting();
    ~Waiting();
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

    // Cancelled when the wait is given up: for GIO calls that take one.
    GCancellable* Cancellable() const { return cancel; }
    // The child process the work now waits for: killed when the wait is given up, at once when it
    // already was. Released once the work has reaped it.
    void HoldChild(GPid pid);
    void ReleaseChild();
    // What the GUI thread also does if the wait is given up while this holds (what the work was
    // waiting on at that moment); an empty one clears it.
    void WhenGivenUp(std::function<void()> hook);
    // Called on the GUI thread when the limit passed.
    void GiveUp();

private:
    std::mutex lock;
    GCancellable* cancel;
    GPid child = 0;
    std::function<void()> onGiveUp;
    bool givenUp = false;
};

// The wait of the worker the calling thread is, or null on any other thread (the GUI thread).
Waiting* CurrentWait();

}  // namespace platform::linux_loop
