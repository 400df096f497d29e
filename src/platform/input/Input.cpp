/*
 * Turns queued pointer and key changes into one steady picture per frame. The feeding calls only
 * add to the queues; SampleInput replays them in order through the two Apply methods, which drop
 * changes that make no sense and record presses and releases. The reading calls then look at that
 * result, hiding a primary press that an interface control has claimed.
 */
#include "platform/input/Input.h"

#include <set>
#include <string>

#include "platform/Log.h"

namespace platform {
namespace {
InputSystem& Sys() {
    return Engine::Current().GetOrAddSubsystem<InputSystem>();
}

// Opposite directions cancel to 0, and both keys of one direction still count as 1.
float Axis(const InputSystem& s, Key neg1, Key neg2, Key pos1, Key pos2) {
    float v = 0;
    if (s.key(pos1) || s.key(pos2)) v += 1;
    if (s.key(neg1) || s.key(neg2)) v -= 1;
    return v;
}
}  // namespace

void InputSystem::SampleInput() {
    frameEvents_.clear();
    // Presses and releases last one frame, while the held state carries over.
    pressed_ = released_ = false;
    keysDown_.reset();
    keysUp_.reset();
    size_t k = 0;
    for (const QueuedPointer& q : queuedPointer_) {
        // Each pointer change first lets in the keys queued before it: key A, a press, then key B
        // stores `keysBefore` 1 and replays as A, press, B.
        for (; k < q.keysBefore; ++k) Apply(queuedKeys_[k]);
        Apply(q.event);
    }
    for (; k < queuedKeys_.size(); ++k) Apply(queuedKeys_[k]);
    queuedPointer_.clear();
    queuedKeys_.clear();
    // From here queuedPosition reads the applied positions again.
    hasQueued_.reset();
}

void InputSystem::Apply(const PointerEvent& e) {
    // Stored before the checks below, so even a change that is then dropped updates the position.
    positions_[e.touch] = e.position;
    if (e.touch != 0) {
        // A further finger: its own presses and releases, for the interface controls only.
        if (e.kind == PointerEvent::Kind::Down && touchesHeld_[e.touch]) return;
        if (e.kind != PointerEvent::Kind::Down && !touchesHeld_[e.touch]) return;
        touchesHeld_[e.touch] = e.kind != PointerEvent::Kind::Up;
        frameEvents_.push_back(e);
        return;
    }
    position_ = e.position;
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            if (held_) return;  // a second press without a release: the first one goes on
            held_ = pressed_ = true;
            // Each new press starts unowned, and a control claims it after sampling. The mark
            // stays through the release, so pointerReleased is hidden for a claimed press as well.
            pressOwnedByUi_ = false;
            break;
        case PointerEvent::Kind::Move:
            break;
        case PointerEvent::Kind::Up:
            if (!held_) return;
            held_ = false;
            // A press and release queued in one frame leave both flags set and `held_` false, so
            // quick taps show through pointerPressed, not pointerHeld.
            released_ = true;
            break;
    }
    frameEvents_.push_back(e);
}

void InputSystem::Apply(const QueuedKey& q) {
    size_t i = Index(q.key);
    if (q.key == Key::Unknown) return;
    // Repeated downs of a held key are dropped, so GetKeyDown is true only in the frame where it
    // really went down.
    if (q.down && !keysHeld_[i]) {
        keysHeld_[i] = true;
        keysDown_[i] = true;
    } else if (!q.down && keysHeld_[i]) {
        keysHeld_[i] = false;
        keysUp_[i] = true;
    }
}

bool Input::pointerHeld() {
    return Sys().rawHeld() && !Sys().pressOwnedByUi();
}
bool Input::pointerPressed() {
    return Sys().rawPressed() && !Sys().pressOwnedByUi();
}
bool Input::pointerReleased() {
    return Sys().rawReleased() && !Sys().pressOwnedByUi();
}
Vec2 Input::pointerPosition() {
    return Sys().position();
}

bool Input::GetKey(Key key) {
    return Sys().key(key);
}
bool Input::GetKeyDown(Key key) {
    return Sys().keyDown(key);
}
bool Input::GetKeyUp(Key key) {
    return Sys().keyUp(key);
}

float Input::GetAxisRaw(std::string_view axis) {
    const InputSystem& s = Sys();
    if (axis == "Horizontal") return Axis(s, Key::LeftArrow, Key::A, Key::RightArrow, Key::D);
    if (axis == "Vertical") return Axis(s, Key::DownArrow, Key::S, Key::UpArrow, Key::W);
    // Kept for the whole run, so a wrong name read every frame gives one log line.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(axis)).second)
        Log::Error("Input: no axis named '" + std::string(axis) + "'");
    return 0;
}

void Input::PressPointer(Vec2 pixels) {
    Sys().Queue({PointerEvent::Kind::Down, pixels});
}
void Input::MovePointer(Vec2 pixels) {
    Sys().Queue({PointerEvent::Kind::Move, pixels});
}
void Input::ReleasePointer() {
    // A release brings no position of its own. Taking the queued one ends a press and move fed in
    // the same frame where the move left it, not where the last frame did.
    Sys().Queue({PointerEvent::Kind::Up, Sys().queuedPosition()});
}
void Input::PressTouch(int touch, Vec2 pixels) {
    Sys().Queue({PointerEvent::Kind::Down, pixels, touch});
}
void Input::MoveTouch(int touch, Vec2 pixels) {
    Sys().Queue({PointerEvent::Kind::Move, pixels, touch});
}
void Input::ReleaseTouch(int touch) {
    // For a touch number out of range the position reads as zero and Queue then drops the event.
    Sys().Queue({PointerEvent::Kind::Up, Sys().queuedPosition(touch), touch});
}
void Input::PressKey(Key key) {
    Sys().QueueKey(key, true);
}
void Input::ReleaseKey(Key key) {
    Sys().QueueKey(key, false);
}
// GetKey reads false after the tap is sampled. If the key was already held, only the release
// shows.
void Input::TapKey(Key key) {
    PressKey(key);
    ReleaseKey(key);
}

}  // namespace platform
