#include "ui/win32/keys.h"

namespace ui::win32 {

namespace {

struct KeyName {
    Key key;
    VirtualKey virtualKey;
};

constexpr KeyName kKeys[] = {
    {Key::Tab, {VK_TAB, false}},      {Key::Enter, {VK_RETURN, false}},  {Key::KeypadEnter, {VK_RETURN, true}},
    {Key::Escape, {VK_ESCAPE, false}}, {Key::Space, {VK_SPACE, false}},   {Key::Left, {VK_LEFT, true}},
    {Key::Right, {VK_RIGHT, true}},   {Key::Up, {VK_UP, true}},          {Key::Down, {VK_DOWN, true}},
    {Key::PageUp, {VK_PRIOR, true}},  {Key::PageDown, {VK_NEXT, true}},  {Key::F4, {VK_F4, false}},
};

}  // namespace

Key KeyOf(WPARAM code, bool extended) {
    const KeyName* sameCode = nullptr;
    for (const KeyName& name : kKeys) {
        if (name.virtualKey.code != code)
            continue;
        if (name.virtualKey.extended == extended)
            return name.key;
        if (!sameCode)
            sameCode = &name;
    }
    return sameCode ? sameCode->key : Key::Other;
}

VirtualKey VirtualKeyOf(Key key) {
    for (const KeyName& name : kKeys) {
        if (name.key == key)
            return name.virtualKey;
    }
    return {};
}

}  // namespace ui::win32
