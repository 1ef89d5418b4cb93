#pragma once
// Names from outside the game (the Java side, a server, a data file) end up inside paths we write to.
// Only plain relative names may do that: nothing that climbs out of its folder or means something else.

namespace gm {

// False for null or empty names, a leading "/", a ".." path component, a backslash, or any control
// character (below 0x20, and 0x7F).
bool IsSafeRelativePath(const char* name);

}  // namespace gm
