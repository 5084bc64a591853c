#pragma once
// In the browser the profile folder is a copy in memory of what IndexedDB holds; a folder sync
// (the point where a save is durable on a disk) asks for that copy to be written back. A no-op
// on the desktop, where the folder sync itself is the write to disk.
namespace dustrun {

void PersistProfileFolder();

}  // namespace dustrun
