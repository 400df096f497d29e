#pragma once
// System calls that fail the way a dying disk does, for the file layer's tests.
#include <cerrno>

#include "platform/storage/SafeFile.h"

namespace testing_support {

/// The flush to the disk fails (an I/O error).
inline platform::FileSystemCalls FlushFails() {
    return {.fsync = [](int) {
        errno = EIO;
        return -1;
    }};
}

/// Renaming the finished file over the old one fails.
inline platform::FileSystemCalls RenameFails() {
    return {.rename = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    }};
}

}  // namespace testing_support
