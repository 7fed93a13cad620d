#pragma once
// The browser's persistent store under the game's files. In a page the file system is in
// memory; the page mounts an IndexedDB-backed folder (BrowserStorage.js) that the default save
// path points into, and Persist copies it back to the browser after the save changed. On the desktop
// files are already durable when written, and Persist does nothing.
namespace engine {

class BrowserStorage {
public:
    // Queues a copy of the stored folder to the browser's storage a moment later (the changes of
    // one moment go in one copy; hiding or leaving the page copies at once); copies never
    // overlap, and one asked for during a copy runs after it.
    static void Persist();
};

} // namespace engine
