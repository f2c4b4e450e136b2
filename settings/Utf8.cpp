/*
 * Walks the bytes once from the front, taking one whole UTF-8 sequence per step, and refuses the
 * buffer at the first that breaks a rule; an empty buffer is valid.
 */
#include "settings/Utf8.h"

namespace vesk::settings
{
bool Utf8::isValid(const char* data, size_t size) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    while (i < size)
    {
        const unsigned c = bytes[i];
        if (c == 0)
            return false;
        if (c < 0x80)
        {
            ++i;
            continue;
        }

        // Length of the sequence and the smallest code point it may carry.
        size_t length = 0;
        unsigned codePoint = 0, smallest = 0;
        if ((c & 0xe0) == 0xc0)
            length = 2, codePoint = c & 0x1f, smallest = 0x80;
        else if ((c & 0xf0) == 0xe0)
            length = 3, codePoint = c & 0x0f, smallest = 0x800;
        else if ((c & 0xf8) == 0xf0)
            length = 4, codePoint = c & 0x07, smallest = 0x10000;
        else
            return false; // a continuation byte, or 0xf8 .. 0xff

        // Subtracting cannot wrap, as i < size holds here, and the test keeps bytes[i + k] below
        // inside the buffer.
        if (size - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned next = bytes[i + k];
            if ((next & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3f);
        }
        // Overlong forms fail the first test: 0xc0 0x80 decodes to 0, under the 0x80 that a
        // two-byte sequence must reach.
        if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}
} // namespace vesk::settings
