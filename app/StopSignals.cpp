#include "app/StopSignals.h"

#include <signal.h>

#include <cstdio>
#include <initializer_list>

#include <SDL_hints.h>

namespace hoophop {

namespace {

volatile sig_atomic_t g_received = 0;

void OnStopSignal(int signal) { g_received = signal; }

} // namespace

void StopSignals::Install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN && signal == SIGINT) continue;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a wait (the frame pacing's sleep) ends early, so the stop comes at once.
        action.sa_flags = 0;
        ::sigaction(signal, &action, nullptr);
    }
}

int StopSignals::Received() { return g_received; }

void StopSignals::EndAsReceived() {
    int signal = g_received;
    if (signal == 0) return;
    // The report's last lines are still in the buffers: the signal's default action would lose them.
    std::fflush(nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

} // namespace hoophop
