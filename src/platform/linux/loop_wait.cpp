#include "loop_wait.h"

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <utility>

#include <gio/gio.h>
#include <glib.h>

#include "platform/session_end.h"
#include "platform/waits.h"

namespace platform::linux_loop {
namespace {

gboolean TimeIsUp(gpointer) { return G_SOURCE_REMOVE; }

}  // namespace

bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto timeIsUp = [&] { return timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline; };
    // Only wakes the loop when the time is up.
    GSource* timer = nullptr;
    if (timeoutMs >= 0) {
        timer = g_timeout_source_new(static_cast<guint>(timeoutMs));
        g_source_set_callback(timer, &TimeIsUp, nullptr, nullptr);
        g_source_attach(timer, nullptr);
    }
    bool result = done();
    while (!result && !timeIsUp() && !SessionEndSignalled()) {
        g_main_context_iteration(nullptr, TRUE);
        result = done();
    }
    if (timer) {
        g_source_destroy(timer);
        g_source_unref(timer);
    }
    return result;
}

GThread* StartThread(const char* name, gpointer (*run)(gpointer), gpointer data) {
    // With the mask of the caller, which blocks no signal of the program's: the end signals are
    // caught on any thread, and what GLib starts from this one begins with nothing blocked.
    return g_thread_try_new(name, run, data, nullptr);
}

Waiting::Waiting() : cancel(g_cancellable_new()) {}

Waiting::~Waiting() { g_object_unref(cancel); }

void Waiting::HoldChild(GPid pid) {
    std::lock_guard<std::mutex> hold(lock);
    child = pid;
    if (givenUp) kill(pid, SIGKILL);
}

void Waiting::ReleaseChild() {
    std::lock_guard<std::mutex> hold(lock);
    child = 0;
}

void Waiting::WhenGivenUp(std::function<void()> hook) {
    std::lock_guard<std::mutex> hold(lock);
    onGiveUp = std::move(hook);
}

void Waiting::GiveUp() {
    g_cancellable_cancel(cancel);
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> hold(lock);
        givenUp = true;
        // Still unreaped, so the number is still this child's.
        if (child > 0) kill(child, SIGKILL);
        hook = std::move(onGiveUp);
    }
    if (hook) hook();
}

namespace {

thread_local Waiting* t_current = nullptr;

// One wait handed to a worker. The worker and the limit race to settle it; whichever does first
// decides what finished is told, and finished always runs on the GUI thread.
struct Job {
    std::function<void()> work;
    std::function<void(bool)> finished;  // GUI thread only
    Waiting waiting;
    std::mutex lock;
    bool settled = false;  // under lock
    guint limit = 0;       // GUI thread only: the limit's source while it is attached
};

using JobRef = std::shared_ptr<Job>;

gboolean Returned(gpointer data) {
    const JobRef job = *static_cast<JobRef*>(data);
    if (job->limit) g_source_remove(job->limit);
    job->limit = 0;
    std::exchange(job->finished, nullptr)(true);  // let go of what it holds at once
    return G_SOURCE_REMOVE;
}

void DropRef(gpointer data) { delete static_cast<JobRef*>(data); }

gpointer Work(gpointer data) {
    const std::unique_ptr<JobRef> held(static_cast<JobRef*>(data));
    const JobRef& job = *held;
    t_current = &job->waiting;
    job->work();
    t_current = nullptr;
    {
        std::lock_guard<std::mutex> hold(job->lock);
        if (job->settled) return nullptr;  // given up at its limit: nothing of it is used
        job->settled = true;
    }
    g_idle_add_full(G_PRIORITY_DEFAULT, &Returned, new JobRef(job), &DropRef);
    return nullptr;
}

gboolean LimitPassed(gpointer data) {
    const JobRef job = *static_cast<JobRef*>(data);
    job->limit = 0;
    {
        std::lock_guard<std::mutex> hold(job->lock);
        if (job->settled) return G_SOURCE_REMOVE;  // the answer is on its way
        job->settled = true;
    }
    job->waiting.GiveUp();
    // The worker may go on for long (a tool that ignores its end): what finished holds goes now.
    std::exchange(job->finished, nullptr)(false);
    return G_SOURCE_REMOVE;
}

}  // namespace

Waiting* CurrentWait() { return t_current; }

}  // namespace platform::linux_loop

namespace platform {

void AwaitOffTheWindow(const char* name, std::function<void()> work, int limitMs,
                       std::function<void(bool returned)> finished) {
    auto job = std::make_shared<linux_loop::Job>();
    job->work = std::move(work);
    job->finished = std::move(finished);
    auto* forThread = new linux_loop::JobRef(job);
    GThread* thread = linux_loop::StartThread(name, &linux_loop::Work, forThread);
    if (!thread) {
        // No worker to be had: the work is not done here, where it could hold the window for good.
        delete forThread;
        job->finished(false);
        return;
    }
    g_thread_unref(thread);
    if (limitMs >= 0) {
        job->limit = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(limitMs), &linux_loop::LimitPassed,
                                        new linux_loop::JobRef(job), &linux_loop::DropRef);
    }
}

}  // namespace platform
