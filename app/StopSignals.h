#pragma once
// SIGINT, SIGTERM and SIGHUP end a run the same way: the frame under way finishes, the run's
// outputs are written, the save stores what it kept back, and a throwaway save folder goes with
// the run; then the process ends as killed by that signal, so whoever sent it sees it did.
// A SIGINT that was ignored when the game started (a background job of a shell) stays ignored.
namespace hoophop {

class StopSignals {
public:
    // Installs the handlers, in place of the window library's own, so that a window and a
    // headless run stop alike.
    static void Install();
    // The signal that asked the run to stop; 0 while none has.
    static int Received();
    // Ends the process as killed by the signal received, once everything is cleaned up; returns
    // when no signal came.
    static void EndAsReceived();
};

} // namespace hoophop
