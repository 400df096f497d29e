#pragma once
// The browser keeps the data folder in its own storage (IndexedDB): the page reads it in
// before the game starts, and every save has to be written back to it. Elsewhere the data
// folder is the disk itself and this does nothing.

namespace platform {

class PersistentStorage {
public:
    /// Starts writing the data folder back to the browser's storage; returns at once (the
    /// write finishes in the background, a later request queues behind it). Called after
    /// every completed save.
    static void Persist();
};

}  // namespace platform
