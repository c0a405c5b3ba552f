/*
 * Takes key combinations from the X server for the whole display and reports their presses and
 * releases to one handler. A Shortcut is turned into keycodes and a modifier state through the
 * keyboard mapping, grabbed, and remembered in grabs_; key events arriving through Qt's filter are
 * matched against that map. pressed_ links each press to its later release. Keycodes, masks and
 * grabs all depend on the current mapping, so a mapping change gives everything back, reads the
 * mapping anew and grabs again, in that order.
 */
#include "platform/x11/X11KeyGrabber.h"

#include "platform/foundation/Log.h"
#include "platform/hotkeys/ShortcutText.h"
#include "platform/x11/XcbConnection.h"
#include "platform/x11/XkbEvents.h"

#include <QCoreApplication>

#include <algorithm>

namespace platform::x11 {
namespace {

using hotkeys::GrabError;
using hotkeys::KeyTransition;
using hotkeys::Shortcut;

// The core protocol's error code for a grab that conflicts with one another client holds.
constexpr std::uint8_t kBadAccess = 10;

const Logger& logger() {
    static const Logger log = Logger::forCategory("hotkeys");
    return log;
}

}  // namespace

std::shared_ptr<X11KeyGrabber> X11KeyGrabber::make() {
    auto* connection = qtConnection();
    if (connection == nullptr) return nullptr;
    return std::make_shared<X11KeyGrabber>(connection, rootWindow(connection));
}

X11KeyGrabber::X11KeyGrabber(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root), xkbFirstEvent_(enableDetectableAutoRepeat(connection)) {
    // The mapping is read before the filter goes in, so the first event already finds symbols and
    // masks. The application object must exist by now.
    readKeyboardMapping();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// Without the application its connection is closed, and the server has dropped our grabs
// with it.
X11KeyGrabber::~X11KeyGrabber() {
    auto* application = QCoreApplication::instance();
    if (application == nullptr) return;
    application->removeNativeEventFilter(this);
    for (const auto& [shortcut, grab] : grabs_) ungrabKeys(grab);
}

void X11KeyGrabber::setKeyHandler(KeyHandler handler) { handler_ = std::move(handler); }

std::optional<GrabError> X11KeyGrabber::grab(const Shortcut& shortcut) {
    if (grabs_.contains(shortcut)) return std::nullopt;
    auto keys = keysFor(shortcut);
    if (keys.keycodes.empty()) return GrabError::noKey;
    if (const auto error = grabKeys(keys)) return error;
    // Stored only after every grab succeeded, so a refused combination is never matched in
    // handleKey.
    grabs_.emplace(shortcut, std::move(keys));
    return std::nullopt;
}

std::optional<GrabError> X11KeyGrabber::ungrab(const Shortcut& shortcut) {
    const auto found = grabs_.find(shortcut);
    if (found == grabs_.end()) return std::nullopt;
    ungrabKeys(found->second);
    grabs_.erase(found);
    // Forgets keys still held for this combination; otherwise their release would be reported for
    // a shortcut already given up.
    std::erase_if(pressed_, [&](const auto& entry) { return entry.second == shortcut; });
    return xcb_connection_has_error(connection_) != 0 ? std::optional(GrabError::failed) : std::nullopt;
}

std::optional<std::uint32_t> X11KeyGrabber::baseKeysym(std::uint32_t keycode) const {
    // X keycodes fit in one byte: without this check 256 would be cut to 0 by the cast below and a
    // different keycode looked up.
    if (keycode > 255) return std::nullopt;
    const auto keysym = xcb_key_symbols_get_keysym(symbols_.get(), static_cast<xcb_keycode_t>(keycode), 0);
    if (keysym == XCB_NO_SYMBOL) return std::nullopt;
    return keysym;
}

X11KeyGrabber::Grab X11KeyGrabber::keysFor(const Shortcut& shortcut) const {
    Grab grab{{}, masks_.fromShortcut(shortcut.modifiers)};
    const XcbReply<xcb_keycode_t> keycodes(xcb_key_symbols_get_keycode(symbols_.get(), shortcut.keysym));
    // Several keys can give the same keysym, and all are taken. The list ends with XCB_NO_SYMBOL
    // and is null when no key matches, which leaves keycodes empty; callers treat that as noKey.
    for (auto* keycode = keycodes.get(); keycode != nullptr && *keycode != XCB_NO_SYMBOL; ++keycode) {
        grab.keycodes.push_back(*keycode);
    }
    return grab;
}

// Every request is checked: a combination half taken would fire with Num Lock off and not
// with it on, so one refusal gives the whole combination back.
std::optional<GrabError> X11KeyGrabber::grabKeys(const Grab& grab) {
    // All requests go out before the first answer is awaited, which saves a round trip per grab: a
    // keysym on two keys makes 2 x 4 = 8 requests.
    std::vector<xcb_void_cookie_t> cookies;
    for (const auto keycode : grab.keycodes) {
        for (const auto lock : masks_.lockVariants()) {
            cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, static_cast<std::uint16_t>(grab.state | lock),
                                                   keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    std::optional<GrabError> failure;
    for (const auto cookie : cookies) {
        const XcbReply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
        // The first error decides the result, but the loop goes on so that every cookie's answer
        // is collected.
        if (error && !failure) failure = error->error_code == kBadAccess ? GrabError::taken : GrabError::failed;
    }
    // On a broken connection the checks can come back without an error, which would otherwise pass
    // for success.
    if (xcb_connection_has_error(connection_) != 0) failure = GrabError::failed;
    if (failure) ungrabKeys(grab);
    return failure;
}

// An ungrab of a combination this client does not hold is no error in X, so a partial grab
// is undone by giving back all of it.
void X11KeyGrabber::ungrabKeys(const Grab& grab) {
    for (const auto keycode : grab.keycodes) {
        for (const auto lock : masks_.lockVariants()) {
            xcb_ungrab_key(connection_, keycode, root_, static_cast<std::uint16_t>(grab.state | lock));
        }
    }
    // Nothing here waits for an answer, so without the flush the requests could stay in xcb's
    // buffer and the keys remain grabbed.
    xcb_flush(connection_);
}

void X11KeyGrabber::readKeyboardMapping() {
    symbols_.reset(xcb_key_symbols_alloc(connection_));
    // The masks are worked out from the symbols, so the symbols have to be replaced first.
    masks_ = ModifierMasks::read(connection_, symbols_.get());
}

void X11KeyGrabber::grabAgainAfterMappingChange() {
    // The old grabs must go before the mapping is read: ungrabKeys needs the lock masks they were
    // made with.
    for (const auto& [shortcut, grab] : grabs_) ungrabKeys(grab);
    // Entries are keyed by keycode, and a keycode may stand for another key after the change.
    pressed_.clear();
    readKeyboardMapping();
    for (auto& [shortcut, grab] : grabs_) {
        grab = keysFor(shortcut);
        if (const auto error = grab.keycodes.empty() ? GrabError::noKey : grabKeys(grab)) {
            // The entry stays without keycodes: handleKey cannot match it, and the next mapping
            // change tries it again.
            grab.keycodes.clear();
            logger().error({"Global shortcut ", hotkeys::storageText(shortcut),
                            " is not available after the keyboard changed: ", hotkeys::describe(*error)});
        }
    }
}

bool X11KeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client with SendEvent; the rest is the event
    // type.
    const auto type = static_cast<std::uint8_t>(event->response_type & 0x7f);
    switch (type) {
        case XCB_KEY_PRESS:
            return handleKey(*reinterpret_cast<const xcb_key_press_event_t*>(event), true);
        case XCB_KEY_RELEASE:
            return handleKey(*reinterpret_cast<const xcb_key_press_event_t*>(event), false);
        case XCB_MAPPING_NOTIFY:
            // A new order of the mouse buttons leaves the keys as they are.
            if (reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request != XCB_MAPPING_POINTER) {
                grabAgainAfterMappingChange();
            }
            // Returning false lets Qt see the event too, as it keeps a keyboard mapping of its
            // own.
            return false;
        default:
            if (isKeyboardMappingChange(event, xkbFirstEvent_)) grabAgainAfterMappingChange();
            return false;
    }
}

// Grabs report relative to the root window (owner_events off), so a key typed into one of
// our own windows is never taken for a shortcut.
bool X11KeyGrabber::handleKey(const xcb_key_press_event_t& event, bool pressed) {
    if (event.event != root_) return false;
    if (!pressed) {
        const auto found = pressed_.find(event.detail);
        if (found == pressed_.end()) return false;
        // Copied because erasing the entry would leave a reference dangling.
        const auto shortcut = found->second;
        pressed_.erase(found);
        if (handler_) handler_(shortcut, KeyTransition::released);
        return true;
    }
    // Lock bits are dropped here, so Ctrl+Shift with Caps Lock on (state 0x07) still equals a
    // shortcut of control and shift.
    const auto modifiers = masks_.toShortcut(event.state);
    for (const auto& [shortcut, grab] : grabs_) {
        if (shortcut.modifiers != modifiers) continue;
        if (std::find(grab.keycodes.begin(), grab.keycodes.end(), event.detail) == grab.keycodes.end()) continue;
        pressed_[event.detail] = shortcut;
        if (handler_) handler_(shortcut, KeyTransition::pressed);
        // Returns straight after the handler, so the loop never continues over a map the handler
        // may have changed.
        return true;
    }
    return false;
}

}  // namespace platform::x11
