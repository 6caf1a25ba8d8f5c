#include "ui/win32/form_timer.h"

#include "values/text.h"

namespace ui::win32 {

namespace {

// The finest clock, in the system's units of 100 ns: a millisecond.
constexpr ULONG kFineTimerResolution = 10'000;
// Timers at or below this interval ask the system for its finest clock while
// they run: Windows ticks in steps of 15.6 ms otherwise.
constexpr int32_t kFineTimerIntervalMs = 50;
// The system's clock is set this long before a tick is due, and the window's
// thread waits out the rest in place: timers wake a millisecond or so late
// (Wine's server counts whole milliseconds), and a late tick puts off every
// later one, since the next may come no sooner than 10 ms after it.
constexpr int64_t kLeadNs = 2'000'000;
// A tick that falls due within this time is waited for in place; one due
// later waits for the next timer message.
constexpr int64_t kLongestHoldNs = 4'000'000;

// How many timers of the program ask for the finest clock now.
int g_fineTimers = 0;

// Asks the system for its finest clock, or gives the request back. This is
// what timeBeginPeriod and timeEndPeriod do; asked of ntdll directly, it
// spares the process winmm.dll and msacm32.dll, which winmm brings along
// (about 380 KB of working set under Wine).
void AskFinestClock(bool fine) {
    using SetTimerResolution = LONG(NTAPI*)(ULONG, BOOLEAN, PULONG);
    static const auto set = reinterpret_cast<SetTimerResolution>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetTimerResolution")));
    ULONG current = 0;
    if (set)
        set(kFineTimerResolution, fine ? TRUE : FALSE, &current);
}

DWORD DelayMs(int64_t dueNs, int64_t nowNs) {
    const int64_t wait = dueNs - kLeadNs - nowNs;
    return wait > 0 ? static_cast<DWORD>(wait / 1'000'000) : 0;
}

}  // namespace

FormTimer::FormTimer(HWND window, unsigned slot) : window_(window), slot_(slot) {}

FormTimer::~FormTimer() {
    if (destroyed_)
        *destroyed_ = true;
    (void)rules_.SetPeriod(0, NowNs());
    StopClock();
    UpdateResolution();
}

int64_t FormTimer::NowNs() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    const int64_t seconds = counter.QuadPart / frequency;
    const int64_t rest = counter.QuadPart % frequency;
    return seconds * 1'000'000'000 + rest * 1'000'000'000 / frequency;
}

void FormTimer::SetPeriod(int32_t period) {
    if (rules_.SetPeriod(period, NowNs()) == TimerRules::Change::None)
        return;
    StopClock();
    UpdateResolution();
    if (rules_.Running())
        StartClock();
}

// The window's own timers (SetTimer) cannot serve: a timer message comes a
// millisecond or two late and the system schedules the next one from then, so
// a 10 ms timer would tick every 12 ms. A timer of the timer queue is set for
// each tick from the rules' schedule; its thread only posts a message, and the
// rules decide on the window's thread which messages become ticks.
void FormTimer::StartClock() {
    auto source = std::make_unique<TickSource>();
    source->window = window_;
    // A fresh id for every start: a tick message the old clock left in the
    // queue is recognised and dropped.
    generation_ = (generation_ + 1) & 0xFFFF;
    source->id = (static_cast<WPARAM>(slot_ + 1) << 16) | generation_;
    if (!CreateTimerQueueTimer(&source->handle, nullptr, &FormTimer::PostTick, source.get(),
                               DelayMs(rules_.NextDueNs(), NowNs()), static_cast<DWORD>(rules_.NativeIntervalMs()),
                               WT_EXECUTEINTIMERTHREAD))
        values::FatalError("a timer cannot be started");
    source_ = std::move(source);
}

// Sets the clock for the next tick the rules allow. It stays periodic, so a
// tick message keeps coming every interval even if it is not set again.
void FormTimer::SetClock() {
    ChangeTimerQueueTimer(nullptr, source_->handle, DelayMs(rules_.NextDueNs(), NowNs()),
                          static_cast<ULONG>(rules_.NativeIntervalMs()));
}

void FormTimer::StopClock() {
    if (!source_)
        return;
    // Waits for a callback that is running to finish, so the source outlives it.
    DeleteTimerQueueTimer(nullptr, source_->handle, INVALID_HANDLE_VALUE);
    source_.reset();
}

VOID CALLBACK FormTimer::PostTick(PVOID context, BOOLEAN) {
    auto* source = static_cast<TickSource*>(context);
    // At most one tick message waits in the queue: ticks never pile up.
    if (!source->posted.exchange(true))
        PostMessageW(source->window, kTickMessage, source->id, 0);
}

void FormTimer::OnTickMessage(WPARAM id) {
    if (!source_ || source_->id != id)
        return;  // left over from a clock since stopped or restarted
    source_->posted = false;  // from here on, the next tick may be posted
    TimerRules::Decision decision = rules_.OnFired(NowNs());
    if (decision.what == TimerRules::Decision::Hold && decision.holdNs <= kLongestHoldNs) {
        // Due within a moment: waiting for another timer message would add the
        // system's timer granularity to this tick.
        while (decision.what == TimerRules::Decision::Hold) {
            Sleep(0);
            decision = rules_.OnFired(NowNs());
        }
    }
    switch (decision.what) {
    case TimerRules::Decision::Drop:
        return;
    case TimerRules::Decision::Hold:
        SetClock();  // too early: the clock is set for the tick
        return;
    case TimerRules::Decision::Deliver: {
        // The tick's moment is the start of its routine.
        rules_.Delivered(NowNs());
        if (routine_) {
            // A copy: the routine may open a message box, and ticks of this
            // timer nest inside it; or it may close the window.
            const Routine routine = routine_;
            bool destroyed = false;
            bool* outer = destroyed_;
            destroyed_ = &destroyed;
            routine();
            if (destroyed) {
                if (outer)
                    *outer = true;
                return;
            }
            destroyed_ = outer;
        }
        // Set once the routine is over, if the timer still runs on the same
        // clock: setting it takes a moment under Wine, which must not come
        // between the tick's moment and its routine. Meanwhile the clock runs
        // on at its interval, so a routine that runs long finds one tick
        // message waiting after it, never more.
        if (source_ && source_->id == id)
            SetClock();
        return;
    }
    }
}

// The finest clock is asked for while any timer that needs it runs, once.
void FormTimer::UpdateResolution() {
    const bool fine = rules_.Running() && rules_.NativeIntervalMs() <= kFineTimerIntervalMs;
    if (fine == fineResolution_)
        return;
    fineResolution_ = fine;
    g_fineTimers += fine ? 1 : -1;
    if (fine && g_fineTimers == 1)
        AskFinestClock(true);
    else if (!fine && g_fineTimers == 0)
        AskFinestClock(false);
}

// ---------------------------------------------------------------- FormTimers

FormTimer& FormTimers::Add(HWND window) {
    timers_.push_back(std::make_unique<FormTimer>(window, static_cast<unsigned>(timers_.size())));
    return *timers_.back();
}

void FormTimers::OnTickMessage(WPARAM id) {
    const unsigned slot = FormTimer::SlotOf(id);
    if (slot < timers_.size())
        timers_[slot]->OnTickMessage(id);
}

void FormTimers::StopAll() {
    for (const std::unique_ptr<FormTimer>& timer : timers_)
        timer->Stop();
}

}  // namespace ui::win32
