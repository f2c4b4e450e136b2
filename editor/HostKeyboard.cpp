#ifdef __linux__
// The framework's own X11 entry points (it loads the library itself), for the window's parent.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "editor/HostKeyboard.h"

namespace vesk::gui
{
#if JUCE_LINUX
namespace
{
// X11's KeyPress event type; the framework's headers take away the macro that names it.
constexpr int xKeyPressEvent = 2;

struct HostWindow
{
    ::Display* display = nullptr;
    ::Window root = 0, parent = 0;
};

// The window the editor's own window is a child of: the host's, for an embedded editor.
HostWindow hostWindowOf(juce::Component& editor)
{
    HostWindow host;
    auto* peer = editor.getPeer();
    if (peer == nullptr)
        return host;
    auto* system = juce::XWindowSystem::getInstance();
    auto* x = juce::X11Symbols::getInstance();
    host.display = system->getDisplay();
    if (host.display == nullptr)
        return host;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (x->xQueryTree(host.display, reinterpret_cast<::Window>(peer->getNativeHandle()), &host.root,
                      &host.parent, &children, &count) == 0)
        host.parent = 0;
    if (children != nullptr)
        x->xFree(children);
    if (host.parent == host.root)
        host.parent = 0;
    return host;
}

// The X key symbol of a framework key code: special keys carry the low byte of theirs, marked by
// the bits the framework sets above it (as in its code of the up key).
::KeySym keySymOf(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const int special = juce::KeyPress::upKey & ~0xff;
    if ((code & special) != 0)
        return static_cast<::KeySym>(0xff00 | (code & 0xff));
    if (code < 0x20)
        return static_cast<::KeySym>(0xff00 | code); // backspace, tab, return, escape
    if (code < 0x100)
        return static_cast<::KeySym>(code);
    return static_cast<::KeySym>(0x1000000 | code);
}

unsigned int stateOf(const juce::ModifierKeys& mods)
{
    unsigned int state = 0;
    if (mods.isShiftDown())
        state |= ShiftMask;
    if (mods.isCtrlDown())
        state |= ControlMask;
    if (mods.isAltDown())
        state |= Mod1Mask;
    return state;
}
} // namespace

bool HostKeyboard::passOn(juce::Component& editor, const juce::KeyPress& key)
{
    const auto host = hostWindowOf(editor);
    if (host.parent == 0)
        return false;
    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto keycode = x->xKeysymToKeycode(host.display, keySymOf(key));
    if (keycode == 0)
        return false;

    // Sent to the host's window and from there to whichever of its ancestors listens for keys.
    XEvent event{};
    auto& k = event.xkey;
    k.type = xKeyPressEvent;
    k.display = host.display;
    k.window = host.parent;
    k.root = host.root;
    k.time = CurrentTime;
    k.same_screen = True;
    k.keycode = keycode;
    k.state = stateOf(key.getModifiers());
    x->xSendEvent(host.display, host.parent, True, KeyPressMask, &event);
    k.type = KeyRelease;
    x->xSendEvent(host.display, host.parent, True, KeyReleaseMask, &event);
    x->xFlush(host.display);
    return true;
}

void HostKeyboard::giveBack(juce::Component& editor)
{
    juce::Component::unfocusAllComponents();
    const auto host = hostWindowOf(editor);
    if (host.parent == 0)
        return;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x = juce::X11Symbols::getInstance();
    x->xSetInputFocus(host.display, host.parent, RevertToParent, CurrentTime);
    x->xFlush(host.display);
}
#else
bool HostKeyboard::passOn(juce::Component&, const juce::KeyPress&)
{
    return false; // the framework's window passes what it does not use to its parent
}

void HostKeyboard::giveBack(juce::Component&)
{
    // Without a focused control the framework's window lets every key through to the host.
    juce::Component::unfocusAllComponents();
}
#endif
} // namespace vesk::gui
