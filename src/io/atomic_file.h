// Files written whole or not at all: the bytes go to a temporary file in the
// target's folder, which replaces the target only once every byte is written.
// A failed write (a full disk, a size limit) leaves the target as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tessvane {

// False when the file cannot be written; Reason then says why (the system's text).
bool WriteFileAtomically(const std::string& Path, std::span<const uint8_t> Bytes, std::string& Reason);

}  // namespace tessvane
