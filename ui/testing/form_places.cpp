// The form's geometry as shell assignments, for the end-to-end tests written
// in shell (e2e/lib.sh), taken from the window's rules (ui/window_rules.h) so
// that no test writes a place of the form again:
//
//   form_places SCREEN_WIDTH SCREEN_HEIGHT [PREFIX=CONTROL]...
//
// prints CLIENT_WIDTH and CLIENT_HEIGHT, the window's client area;
// FRAME_X and FRAME_Y, where its outer frame opens on a screen of that size;
// and for each PREFIX=CONTROL, PREFIX_X and PREFIX_Y, the centre of that
// control of the form in the client area. Sizes at 96 dots per inch.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ui/form.h"
#include "ui/window_rules.h"

namespace {

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The control of the form named `name` (UTF-8), in the window's client area.
std::optional<ui::Rect> PlaceOf(std::string_view name) {
    for (const ui::FormControl& control : ui::FormControls()) {
        if (Utf8(control.name) == name)
            return ui::PlaceInWindow(control.name);
    }
    return std::nullopt;
}

[[noreturn]] void Usage(const char* why) {
    std::fprintf(stderr, "form_places: %s\nusage: form_places SCREEN_WIDTH SCREEN_HEIGHT [PREFIX=CONTROL]...\n", why);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        Usage("the screen's size is missing");
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    if (width <= 0 || height <= 0)
        Usage("the screen's size is not two positive numbers");
    const ui::Point frame = ui::CentredFrame({0, 0}, {width, height}, ui::kWindowOuterSize);
    std::string out = "CLIENT_WIDTH=" + std::to_string(ui::kClientSize.width)
                      + " CLIENT_HEIGHT=" + std::to_string(ui::kClientSize.height) + "\n";
    out += "FRAME_X=" + std::to_string(frame.x) + " FRAME_Y=" + std::to_string(frame.y) + "\n";
    for (int i = 3; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const size_t equals = argument.find('=');
        if (equals == std::string_view::npos || equals == 0)
            Usage("a control is not given as PREFIX=CONTROL");
        const std::string prefix(argument.substr(0, equals));
        const std::optional<ui::Rect> place = PlaceOf(argument.substr(equals + 1));
        if (!place)
            Usage("the form holds no such control");
        out += prefix + "_X=" + std::to_string(place->left + place->width / 2) + " " + prefix
               + "_Y=" + std::to_string(place->top + place->height / 2) + "\n";
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}
