// Shared set-up of the contract cases: a driver for the front end under test
// and a few ways of reading what the program shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control_services.h"
#include "ui/testing/driver.h"
#include "ui/testing/waits.h"

namespace contract {

// How long a case waits for something to happen (a tick, a message box, the
// end of the loading run, the focus).
using ui::testing::kWaitMs;

class ContractTest : public ::testing::Test {
protected:
    // The window as the program shows it, its routines bound and its message
    // boxes answered as soon as they open.
    void ShowAnsweringMessageBoxes() {
        driver->Build(true);
        driver->Show();
        driver->AnswerMessageBoxes(0);
    }

    std::unique_ptr<ui::testing::Driver> driver = ui::testing::MakeDriver();
};

// Runs the event loop until the moment `momentNs` (on the driver's NowNs()
// clock) has passed, and once more after that: whatever fell due by then has
// been delivered. A case that holds that something does not happen waits
// for the moment it would have happened, plus the margin the case states.
inline void RunPast(ui::testing::Driver& driver, int64_t momentNs) {
    const int64_t untilMs = std::max<int64_t>(0, (momentNs - driver.NowNs()) / 1'000'000);
    bool passed = false;
    (void)driver.RunUntil(
        [&] {
            if (driver.NowNs() < momentNs)
                return false;
            if (passed)
                return true;
            passed = true;  // one more turn of the loop from here
            return false;
        },
        static_cast<int>(untilMs) + kWaitMs);
}

inline constexpr int64_t kMs = 1'000'000;  // a millisecond on the NowNs() clock

// The GBK bytes of a text of the program, as the routines write it.
inline std::string Gbk(std::u16string_view text) {
    return ui::ProgramText(text);
}

// Printable form of bytes for failure messages.
inline std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

// Printable form of a control's name or of text read from it.
inline std::string Describe(std::u16string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += digits[(c >> shift) & 15];
        }
    }
    return out;
}

inline std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size())
        pieces.emplace_back(text.substr(start, at - start));
    pieces.emplace_back(text.substr(start));
    return pieces;
}

}  // namespace contract
