#pragma once

#include <cstddef>

namespace vesk::settings
{
// Text from outside (a saved project, the settings file) is checked before anything decodes it:
// the framework's XML reader walks UTF-8 by its lead bytes and runs past the end of a buffer whose
// last character is cut off or malformed.
struct Utf8
{
    // True when the bytes are well-formed UTF-8: no stray continuation bytes, no sequence cut
    // short, no overlong form, no surrogate, nothing above U+10FFFF, and no zero byte.
    static bool isValid(const char* data, size_t size) noexcept;
};
} // namespace vesk::settings
