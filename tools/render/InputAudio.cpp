/*
 * Parses the header of a WAV or AIFF file in the constructor, then hands out its audio as floats,
 * block by block. The first twelve bytes choose parseWav or parseAiff, and both fill the same
 * fields: channels, rate, sample size, byte order, data offset and frame count. checkFormat bounds
 * those fields, and read decodes by them without testing them again. Header and audio share one
 * stream, so each chunk and each block of audio starts by setting the position it needs. A header
 * that fails a check throws out of the constructor, so an object that exists has passed them.
 */
#include "InputAudio.h"

#include "ToolError.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vesk::tools
{
namespace
{
juce::uint32 le32(const unsigned char* p)
{
    return juce::ByteOrder::littleEndianInt(p);
}
juce::uint16 le16(const unsigned char* p)
{
    return juce::ByteOrder::littleEndianShort(p);
}
juce::uint32 be32(const unsigned char* p)
{
    return juce::ByteOrder::bigEndianInt(p);
}
juce::uint16 be16(const unsigned char* p)
{
    return juce::ByteOrder::bigEndianShort(p);
}

// Compares exactly four bytes with no terminator, so p needs four readable bytes and id four
// characters: "fmt " must keep its trailing space.
bool is(const unsigned char* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

// The id comes straight from the file and goes into an error message, so bytes outside printable
// ASCII become '?'.
juce::String fourCharacters(const unsigned char* p)
{
    juce::String s;
    for (int i = 0; i < 4; ++i)
        s << (p[i] >= 32 && p[i] < 127 ? juce::String::charToString(static_cast<juce::juce_wchar>(p[i]))
                                       : "?");
    return s;
}

// The 80-bit extended float of an AIFF sample rate.
double extendedToDouble(const unsigned char* p)
{
    // The top bit of the first byte is the sign and is masked off here; the other 15 bits are the
    // exponent, biased by 16383.
    const int exponent = ((p[0] & 0x7f) << 8) | p[1];
    juce::uint64 mantissa = 0;
    for (int i = 2; i < 10; ++i)
        mantissa = (mantissa << 8) | p[i];
    // An exponent of all ones means infinity or not-a-number. Both come back as NaN, which
    // checkFormat's range test turns away.
    if (exponent == 0x7fff)
        return std::nan("");
    if (mantissa == 0)
        return 0.0;
    // The mantissa holds its integer bit at bit 63, hence the extra 63. For 44100 Hz the exponent
    // is 16398 and the mantissa 0xAC44 shifted left by 48: 16398 - 16383 - 63 = -48 undoes the
    // shift and leaves 44100.
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return (p[0] & 0x80) != 0 ? -value : value;
}

// WAVE_FORMAT_EXTENSIBLE sub-format GUIDs end in these 14 bytes; the first two are the format code.
const unsigned char guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                    0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
} // namespace

InputAudio::InputAudio(const juce::File& f) : file(f)
{
    if (!file.existsAsFile())
        fail("input file not found: " + file.getFullPathName());
    stream = file.createInputStream();
    if (stream == nullptr)
        fail("cannot read " + file.getFullPathName());

    const auto fileSize = file.getSize();
    // Both formats start with a four-byte id, a four-byte size and a four-byte form type, so the
    // type is at head + 8.
    unsigned char head[12] = {};
    if (fileSize < 12 || stream->read(head, 12) != 12)
        refuse("not a readable WAV or AIFF file (too short for a header)");
    // Tested ahead of the general case so that this kind of file gets its own message.
    if (is(head, "RF64"))
        refuse("RF64 WAV is not supported (plain WAV and AIFF are)");
    if (is(head, "RIFF") && is(head + 8, "WAVE"))
        parseWav(fileSize);
    else if (is(head, "FORM") && (is(head + 8, "AIFF") || is(head + 8, "AIFC")))
        parseAiff(fileSize, is(head + 8, "AIFC"));
    else
        refuse("not a readable WAV or AIFF file");
}

InputAudio::~InputAudio() = default;

// Puts the file's path before the problem. The parsers count on it not returning: the code after
// each call takes the check as passed.
void InputAudio::refuse(const juce::String& problem) const
{
    fail("cannot read " + file.getFullPathName() + ": " + problem);
}

juce::String InputAudio::describe() const
{
    return juce::String(bits) + "-bit " + (isFloat ? "float " : "PCM ") + container;
}

void InputAudio::parseWav(juce::int64 fileSize)
{
    // The RIFF size is not read: the chunks are walked up to the end of the file.
    container = "WAV";
    juce::int64 position = 12;
    bool haveFormat = false, haveData = false;
    int blockAlign = 0;
    juce::int64 dataBytes = 0;

    // A rest of fewer than 8 bytes cannot hold a chunk header and ends the walk.
    while (position + 8 <= fileSize)
    {
        unsigned char chunk[8];
        stream->setPosition(position);
        if (stream->read(chunk, 8) != 8)
            refuse("its header is cut short");
        // Widened to 64 bits, so that body + size cannot wrap even for a claimed size of
        // 0xffffffff.
        const juce::int64 size = le32(chunk + 4);
        const juce::int64 body = position + 8;
        const bool fits = body + size <= fileSize;

        if (is(chunk, "fmt "))
        {
            if (haveFormat)
                refuse("it has two format chunks");
            if (!fits || size < 16)
                refuse("its format chunk is cut short");
            unsigned char fmt[40] = {};
            // At most the 40 bytes of the extensible layout are read. A longer chunk is still
            // skipped whole, because the next position comes from its size and not from what was
            // read.
            const auto wanted = static_cast<int>(juce::jmin<juce::int64>(size, 40));
            if (stream->read(fmt, wanted) != wanted)
                refuse("its format chunk is cut short");
            // The byte rate (fmt + 8) is a hint for players; the extensible format's count of extra
            // bytes (fmt + 16) is bounded by the chunk's own size, so neither is read.
            int tag = le16(fmt);
            channels = le16(fmt + 2);
            sampleRate = le32(fmt + 4);
            blockAlign = le16(fmt + 12);
            bits = le16(fmt + 14);
            // The extensible tag only says that the real format code is elsewhere: it is the first
            // two bytes of the sub-format GUID at fmt + 24. The GUID's other 14 bytes run from 26
            // to 39, which is why 40 bytes are needed.
            if (tag == 0xfffe)
            {
                if (size < 40)
                    refuse("its extensible format chunk is cut short");
                if (std::memcmp(fmt + 26, guidTail, sizeof(guidTail)) != 0)
                    refuse("its extensible sub-format is not supported (PCM and float are)");
                tag = le16(fmt + 24);
            }
            if (tag != 1 && tag != 3)
                refuse("WAV format code " + juce::String::toHexString(tag) +
                       " is not supported (only PCM and float WAV are)");
            isFloat = tag == 3;
            // 8-bit WAV samples are unsigned with silence at 128, while AIFF's are signed;
            // parseAiff leaves the flag false.
            unsignedBytes = !isFloat && bits == 8;
            haveFormat = true;
        }
        else if (is(chunk, "data"))
        {
            // The walk stops at the data chunk, so a format chunk behind it would not be reached.
            if (!haveFormat)
                refuse("its data chunk comes before the format chunk");
            if (!fits)
                refuse("its data chunk claims " + juce::String(size) + " bytes, but only " +
                       juce::String(fileSize - body) +
                       " follow (the file is cut short or its header is wrong)");
            dataOffset = body;
            dataBytes = size;
            haveData = true;
            // Nothing after the audio is needed, so damage in later chunks does not matter.
            break;
        }
        else if (!fits)
            break; // a trailing chunk that overruns the file is not audio
        // Chunks start at even offsets: an odd size is followed by one pad byte that the size does
        // not count. A chunk of 5 bytes moves the position by 8 + 5 + 1 = 14.
        position = body + size + (size & 1);
    }

    if (!haveFormat)
        refuse("it has no format chunk");
    if (!haveData)
        refuse("it has no audio data (no data chunk)");
    // Must come before the frame size is compared and divided by: it leaves 1 or 2 channels and at
    // least 8 bits, so a blockAlign that passes the next test cannot be zero.
    checkFormat();
    if (blockAlign != channels * (bits / 8))
        refuse("its header is inconsistent: " + juce::String(blockAlign) + " bytes per frame for " +
               juce::String(channels) + " channels of " + juce::String(bits) + " bits");
    frames = dataBytes / blockAlign; // a last frame cut short is left out
}

void InputAudio::parseAiff(juce::int64 fileSize, bool compressed)
{
    // As for WAV, the FORM size is not read.
    container = compressed ? "AIFF-C" : "AIFF";
    // AIFF is big-endian by default; only the "sowt" type below switches it off.
    bigEndian = true;
    juce::int64 position = 12;
    bool haveCommon = false, haveSound = false;
    juce::int64 claimedFrames = 0, soundBytes = 0;

    while (position + 8 <= fileSize)
    {
        unsigned char chunk[8];
        stream->setPosition(position);
        if (stream->read(chunk, 8) != 8)
            refuse("its header is cut short");
        const juce::int64 size = be32(chunk + 4);
        const juce::int64 body = position + 8;
        const bool fits = body + size <= fileSize;

        if (is(chunk, "COMM"))
        {
            if (haveCommon)
                refuse("it has two COMM chunks");
            // AIFF-C adds a four-byte compression type at offset 18, which makes its fixed part 22
            // bytes instead of 18. The compression name that follows is skipped by way of the
            // chunk size.
            if (!fits || size < (compressed ? 22 : 18))
                refuse("its COMM chunk is cut short");
            unsigned char comm[22] = {};
            const int wanted = compressed ? 22 : 18;
            if (stream->read(comm, wanted) != wanted)
                refuse("its COMM chunk is cut short");
            channels = be16(comm);
            // Only noted here. COMM and SSND may come in either order, so the claim is compared
            // with the sound data after the walk.
            claimedFrames = be32(comm + 2);
            bits = be16(comm + 6);
            sampleRate = extendedToDouble(comm + 8);
            if (compressed)
            {
                const unsigned char* type = comm + 18;
                if (is(type, "sowt"))
                    bigEndian = false;
                else if (is(type, "fl32") || is(type, "FL32") || is(type, "fl64") || is(type, "FL64"))
                {
                    isFloat = true;
                    // The third character tells 32-bit from 64-bit types, and the stated sample
                    // size has to agree because read picks its decoder by bits.
                    if (bits != (type[2] == '3' ? 32 : 64))
                        refuse("its header is inconsistent: " + fourCharacters(type) + " samples of " +
                               juce::String(bits) + " bits");
                }
                else if (!is(type, "NONE") && !is(type, "twos"))
                    refuse("AIFF-C compression '" + fourCharacters(type) +
                           "' is not supported (uncompressed and float AIFF-C are)");
            }
            haveCommon = true;
        }
        else if (is(chunk, "SSND"))
        {
            if (!fits)
                refuse("its sound data chunk claims " + juce::String(size) + " bytes, but only " +
                       juce::String(fileSize - body) +
                       " follow (the file is cut short or its header is wrong)");
            unsigned char ssnd[8];
            // The sound data begins with an offset and a block size of four bytes each, and the
            // offset says how many bytes to skip before the first frame. With a size of 1008 and
            // an offset of 16, the audio starts at body + 24 and has 984 bytes. Testing size < 8
            // first keeps size - 8 from going negative.
            if (size < 8 || stream->read(ssnd, 8) != 8 || be32(ssnd) > size - 8)
                refuse("its sound data chunk is inconsistent");
            dataOffset = body + 8 + be32(ssnd);
            soundBytes = size - 8 - be32(ssnd);
            haveSound = true;
        }
        else if (!fits)
            break;
        position = body + size + (size & 1);
    }

    if (!haveCommon)
        refuse("it has no COMM chunk");
    checkFormat();
    // A file that claims zero frames may leave out the sound chunk; it then has a length of zero.
    if (!haveSound && claimedFrames > 0)
        refuse("it has no sound data (no SSND chunk)");
    // Relies on checkFormat having run, so that it is at least 1 and can be divided by below. A
    // claim of 1000 frames of 16-bit stereo needs 4000 bytes; with 3990 the file is refused as
    // holding 997. Bytes beyond the claim are ignored.
    const int bytesPerFrame = channels * (bits / 8);
    if (claimedFrames * bytesPerFrame > soundBytes)
        refuse("its COMM chunk claims " + juce::String(claimedFrames) +
               " frames, but its sound data holds only " + juce::String(soundBytes / bytesPerFrame) +
               " (the file is cut short or its header is wrong)");
    frames = claimedFrames;
}

// Call it once a parser has filled the fields. Both parsers then depend on the limits it sets.
void InputAudio::checkFormat() const
{
    if (channels < 1 || channels > 2)
        fail("input has " + juce::String(channels) + " channels; only mono and stereo are supported");
    // Each accepted size is a whole number of bytes, so bits / 8 is exact wherever it is used.
    const bool supportedBits =
        isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!supportedBits)
        refuse(juce::String(bits) + "-bit " + (isFloat ? "float " : "PCM ") + container +
               " is not supported (8, 16, 24 and 32-bit PCM and 32 and 64-bit float are)");
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. In the
    // message, the 1.0e15 limit keeps the cast to an integer within range; NaN and huge rates are
    // printed as doubles.
    if (!(sampleRate >= lowestSampleRate && sampleRate <= highestSampleRate))
        fail("input's sample rate of " +
             (std::abs(sampleRate) < 1.0e15 && sampleRate == std::floor(sampleRate)
                  ? juce::String(static_cast<juce::int64>(sampleRate))
                  : juce::String(sampleRate)) +
             " Hz is outside " + juce::String(lowestSampleRate) + " .. " + juce::String(highestSampleRate) +
             " Hz: " + file.getFullPathName());
}

// The buffer must already have room for the file's channels and numFrames samples. The caller
// keeps the total within getLengthInFrames, since only the stream's own end limits a read here.
void InputAudio::read(juce::AudioBuffer<float>& buffer, int numFrames)
{
    const int bytesPerSample = bits / 8;
    const auto bytes = static_cast<size_t>(numFrames) * static_cast<size_t>(channels * bytesPerSample);
    // The scratch memory grows and is kept between calls. It is not cleared, because the read
    // below fills all the bytes that get decoded.
    if (bytes > scratchSize)
    {
        scratch.allocate(bytes, false);
        scratchSize = bytes;
    }
    // Worked out afresh from framesRead, in 64 bits: after 1000 frames of 24-bit stereo it is 1000
    // * 2 * 3 = 6000 bytes past dataOffset.
    stream->setPosition(dataOffset + framesRead * channels * bytesPerSample);
    if (numFrames > 0 && stream->read(scratch.get(), static_cast<int>(bytes)) != static_cast<int>(bytes))
        fail("reading the input failed at frame " + juce::String(framesRead));

    // Samples are interleaved, so p steps through the channels of one frame before the next frame.
    const auto* p = reinterpret_cast<const unsigned char*>(scratch.get());
    for (int i = 0; i < numFrames; ++i)
        for (int ch = 0; ch < channels; ++ch, p += bytesPerSample)
        {
            float v = 0.0f;
            if (isFloat && bits == 32)
            {
                // The bytes are put in order as an integer first, then their bit pattern is copied
                // into the float; a cast would convert the value instead.
                const juce::uint32 raw = bigEndian ? be32(p) : le32(p);
                std::memcpy(&v, &raw, 4);
            }
            else if (isFloat)
            {
                const juce::uint64 raw =
                    bigEndian ? juce::ByteOrder::bigEndianInt64(p) : juce::ByteOrder::littleEndianInt64(p);
                double d = 0.0;
                std::memcpy(&d, &raw, 8);
                // Converting a double beyond float's range is undefined in C++, so it becomes
                // infinity, and so does NaN, which fails the comparison. The finiteness test below
                // then reports either.
                v = std::abs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d)
                                                                     : std::numeric_limits<float>::infinity();
            }
            else if (bits == 8)
                v = unsignedBytes ? (static_cast<int>(p[0]) - 128) / 128.0f
                                  : static_cast<float>(static_cast<signed char>(p[0])) / 128.0f;
            else if (bits == 16)
                v = static_cast<juce::int16>(bigEndian ? be16(p) : le16(p)) / 32768.0f;
            else if (bits == 24)
            {
                const int hi = bigEndian ? p[0] : p[2], mid = p[1], lo = bigEndian ? p[2] : p[0];
                // Only the top byte carries the sign. It is multiplied because shifting a negative
                // number left is not defined in older C++. Bytes FF FF FE, highest first, give
                // -65536 | 0xFF00 | 0xFE = -2.
                const int value = (static_cast<int>(static_cast<signed char>(hi)) * 65536) | (mid << 8) | lo;
                v = static_cast<float>(value) / 8388608.0f;
            }
            else
                v = static_cast<float>(
                    static_cast<double>(static_cast<juce::int32>(bigEndian ? be32(p) : le32(p))) /
                    2147483648.0);

            // Only float input can fail this, as integer samples are finite by construction.
            // Frames are counted from 0 in the message and channels from 1.
            if (!std::isfinite(v))
                fail("cannot render " + file.getFullPathName() + ": sample " + juce::String(framesRead + i) +
                     " of channel " + juce::String(ch + 1) + " (at " +
                     juce::String(static_cast<double>(framesRead + i) / sampleRate, 3) +
                     " s) is not a finite number");
            buffer.setSample(ch, i, v);
        }
    // Moved on only after the whole block is decoded, because the message above adds i to the
    // block's start.
    framesRead += numFrames;
}
} // namespace vesk::tools
