// A timer of the form on Windows: the shared TimerRules given a clock of the
// system's timer queue, whose ticks reach the window's thread as messages.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/timer_rules.h"

namespace ui::win32 {

class FormTimer {
public:
    using Routine = std::function<void()>;

    // The message a tick arrives in at `window`; its wParam is the tick's id,
    // which the window hands to the timer whose Owns() it is.
    static constexpr UINT kTickMessage = WM_APP + 1;

    // `slot` tells the window's timers apart in their tick ids (0 to 65534).
    FormTimer(HWND window, unsigned slot);
    ~FormTimer();
    FormTimer(const FormTimer&) = delete;
    FormTimer& operator=(const FormTimer&) = delete;

    [[nodiscard]] int32_t Period() const { return rules_.Period(); }
    // The moment of the last tick, on the clock of NowNs().
    [[nodiscard]] int64_t LastTickNs() const { return rules_.LastDeliveredNs(); }
    // Setting the period the timer already has keeps its phase; any other
    // positive period restarts it from now; 0 or less stops it.
    void SetPeriod(int32_t period);
    void Stop() { SetPeriod(0); }

    void OnTick(Routine routine) { routine_ = std::move(routine); }
    [[nodiscard]] const Routine& BoundRoutine() const { return routine_; }

    // The slot of the timer a tick message's id belongs to.
    [[nodiscard]] static unsigned SlotOf(WPARAM id) { return static_cast<unsigned>(id >> 16) - 1; }
    // Handles a tick message of this timer: runs the routine when the rules
    // say the tick is due. The routine may stop the timer, or close the
    // window and destroy it.
    void OnTickMessage(WPARAM id);

    // The system's monotonic clock in nanoseconds.
    [[nodiscard]] static int64_t NowNs();

private:
    // The clock of a running timer: a timer of the system's timer queue, set
    // for each tick, whose thread posts a tick message to the window, never
    // more than one at a time.
    struct TickSource {
        HWND window = nullptr;
        WPARAM id = 0;
        std::atomic<bool> posted{false};
        HANDLE handle = nullptr;
    };

    void StartClock();
    void StopClock();
    void SetClock();
    void UpdateResolution();
    static VOID CALLBACK PostTick(PVOID source, BOOLEAN);

    HWND window_;
    unsigned slot_;
    unsigned generation_ = 0;
    TimerRules rules_;
    std::unique_ptr<TickSource> source_;
    Routine routine_;
    bool fineResolution_ = false;
    // Set by the destructor when a routine run from OnTickMessage ends the
    // timer: the run must not touch it afterwards.
    bool* destroyed_ = nullptr;
};

// The timers of one window: made with it, handed its tick messages, and
// stopped as it goes, so that no tick reaches a routine after the close.
class FormTimers {
public:
    // A new timer whose ticks come to `window` as kTickMessage.
    FormTimer& Add(HWND window);
    // Hands a tick message on to the timer it belongs to.
    void OnTickMessage(WPARAM id);
    void StopAll();

private:
    std::vector<std::unique_ptr<FormTimer>> timers_;  // by their slots
};

}  // namespace ui::win32
