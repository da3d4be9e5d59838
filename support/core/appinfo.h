// The program's title and version.
#pragma once

namespace keyflow {

// The title of every message box that names no title of its own.
inline constexpr const char* AppTitle = "Keyflow";
inline constexpr int AppVersionMajor = 2;
inline constexpr int AppVersionMinor = 2;
inline constexpr int AppVersionRevision = 3;

} // namespace keyflow
