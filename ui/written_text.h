// The bytes the program last wrote into a text control. A control shows
// characters, the program writes GBK bytes, and bytes that no character
// stands for are shown as a replacement character: so the bytes are kept
// beside a record of what the control showed right after the write, and read
// back exactly as long as it still shows that. Once the user changes the
// text, the control reads as what it shows.
//
// `Shown` is whatever tells what a control shows: its text, or a revision
// number that changes with every edit of it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace ui {

template <class Shown>
class WrittenText {
public:
    // Records `bytes` as written, the control showing `shown` now.
    void Record(std::string bytes, Shown shown) {
        bytes_ = std::move(bytes);
        shown_ = std::move(shown);
        written_ = true;
    }

    // What the control reads as while it shows `shown`: the bytes written,
    // if it shows what they were shown as, or else `encode(shown)`.
    template <class Encode>
    [[nodiscard]] std::string Read(const Shown& shown, Encode&& encode) const {
        if (written_ && shown == shown_)
            return bytes_;
        return std::forward<Encode>(encode)(shown);
    }

private:
    std::string bytes_;
    Shown shown_{};
    bool written_ = false;
};

}  // namespace ui
