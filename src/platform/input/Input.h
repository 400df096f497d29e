#pragma once
// The player's input as game code reads it: the primary pointer (mouse button 0 or the first
// touch), keys and the raw axes. Further fingers on a touch screen are touches 1, 2, ...: only
// the interface controls see them, so a thumb can hold the stick while the other taps a button. The
// window backend feeds it from its events; tests and the autopilot feed it through the same calls.
// What is fed between two frames takes effect when the next frame samples its input (step 1 of the
// frame), so a frame sees one stable picture.
#include <bitset>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"

namespace platform {

// clang-format off
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Tab, Escape, Space, Return, Backspace, LeftShift, RightShift,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    Count
};
// clang-format on

/// One change of a pointer during a frame, in the order it happened.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    Vec2 position;  ///< pixels, origin at the lower-left corner, y up
    int touch = 0;  ///< 0: the primary pointer; 1 up to kTouches - 1: further fingers
};

/// How many pointers are followed at once: the primary one and the fingers after it.
inline constexpr int kTouches = 5;

class Input {
public:
    // ---- Reading: game code.
    /// The primary pointer is held. False while the press belongs to an interface control
    /// (a press that lands on a button, slider or joystick does not steer).
    static bool pointerHeld();
    /// The primary pointer went down during this frame (and not on a control).
    static bool pointerPressed();
    /// The primary pointer went up during this frame (ending a press not owned by a control).
    static bool pointerReleased();
    /// Last known pointer position in pixels, origin at the lower-left corner, y up; it stays
    /// where the pointer was last seen after a release.
    static Vec2 pointerPosition();

    /// The key is held.
    static bool GetKey(Key key);
    /// The key went down during this frame.
    static bool GetKeyDown(Key key);
    /// The key went up during this frame.
    static bool GetKeyUp(Key key);
    /// -1, 0 or 1: "Horizontal" from the left/right arrows and A/D, "Vertical" from the up/down
    /// arrows and W/S. Another name logs an error once and reads 0.
    static float GetAxisRaw(std::string_view axis);

    // ---- Feeding: the backend, tests, the autopilot. Queued for the next frame.
    static void PressPointer(Vec2 pixels);
    static void MovePointer(Vec2 pixels);
    static void ReleasePointer();
    /// A further finger (1 up to kTouches - 1; 0 is the primary pointer, as above). Another
    /// number is ignored.
    static void PressTouch(int touch, Vec2 pixels);
    static void MoveTouch(int touch, Vec2 pixels);
    static void ReleaseTouch(int touch);
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    /// Press and release within one frame: that frame sees the key go down and up.
    static void TapKey(Key key);
};

/// The engine subsystem behind `Input`.
class InputSystem : public Subsystem {
public:
    void SampleInput() override;

    /// The pointer's changes in the current frame, for the interface controls.
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    /// Marks the press that went down this frame as an interface control's (or not). The
    /// whole press, up to its release, is then hidden from `Input::pointer*`.
    void SetPressOwnedByUi(bool owned) { pressOwnedByUi_ = owned; }
    bool pressOwnedByUi() const { return pressOwnedByUi_; }

    // Raw state, before a control takes the press.
    bool rawHeld() const { return held_; }
    bool rawPressed() const { return pressed_; }
    bool rawReleased() const { return released_; }
    Vec2 position() const { return position_; }
    bool key(Key k) const { return keysHeld_[Index(k)]; }
    bool keyDown(Key k) const { return keysDown_[Index(k)]; }
    bool keyUp(Key k) const { return keysUp_[Index(k)]; }

    void Queue(PointerEvent e) {
        if (e.touch < 0 || e.touch >= kTouches) return;
        queuedPointer_.push_back({e, queuedKeys_.size()});
        lastQueued_[e.touch] = e.position;
        hasQueued_[e.touch] = true;
    }
    /// Where a pointer will be once the queue is applied.
    Vec2 queuedPosition(int touch = 0) const {
        if (touch < 0 || touch >= kTouches) return {};
        return hasQueued_[touch] ? lastQueued_[touch] : positions_[touch];
    }
    void QueueKey(Key k, bool down) { queuedKeys_.push_back({k, down}); }

private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    struct QueuedPointer {
        PointerEvent event;
        size_t keysBefore;  // keeps pointer and key changes in their original order
    };
    struct QueuedKey {
        Key key;
        bool down;
    };
    void Apply(const PointerEvent& e);
    void Apply(const QueuedKey& k);

    std::vector<QueuedPointer> queuedPointer_;
    std::vector<QueuedKey> queuedKeys_;
    std::vector<PointerEvent> frameEvents_;
    bool held_ = false, pressed_ = false, released_ = false;
    bool pressOwnedByUi_ = false;
    Vec2 position_;
    std::bitset<kTouches> touchesHeld_, hasQueued_;
    Vec2 positions_[kTouches]{}, lastQueued_[kTouches]{};
    std::bitset<kKeys> keysHeld_, keysDown_, keysUp_;
};

}  // namespace platform
