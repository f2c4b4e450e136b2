/*
 * Implements the host's side of several VST3 interfaces: its name, the parameter changes of a
 * block and a readable state. Changes are stored as queues inside a fixed array, each with a fixed
 * array of points, so a full container refuses additions instead of growing. The stream keeps its
 * position between 0 and its size, which its reads rely on.
 */
#include "Vst3HostObjects.h"

#include <algorithm>

namespace vesk::tools
{
namespace
{
// Answers to FUnknown and to the one interface named by the template argument. No reference is
// added, since addRef and release do not count in these classes.
template <typename Interface>
Steinberg::tresult offer(Interface* self, const Steinberg::TUID wanted, void** object)
{
    if (Steinberg::FUnknownPrivate::iidEqual(wanted, Steinberg::FUnknown::iid) ||
        Steinberg::FUnknownPrivate::iidEqual(wanted, Interface::iid))
    {
        *object = self;
        return Steinberg::kResultOk;
    }
    *object = nullptr;
    return Steinberg::kNoInterface;
}
} // namespace

Steinberg::tresult PLUGIN_API Vst3HostApplication::queryInterface(const Steinberg::TUID wanted, void** object)
{
    return offer<Steinberg::Vst::IHostApplication>(this, wanted, object);
}

Steinberg::tresult PLUGIN_API Vst3HostApplication::getName(Steinberg::Vst::String128 text)
{
    // All 128 units are zeroed and at most 127 are copied, so the text stays terminated. A longer
    // name is cut.
    std::fill(text, text + 128, Steinberg::Vst::TChar(0));
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(name.size(), 127)),
              text);
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API Vst3ParameterQueue::queryInterface(const Steinberg::TUID wanted, void** object)
{
    return offer<Steinberg::Vst::IParamValueQueue>(this, wanted, object);
}

Steinberg::tresult PLUGIN_API Vst3ParameterQueue::getPoint(Steinberg::int32 index,
                                                           Steinberg::int32& sampleOffset,
                                                           Steinberg::Vst::ParamValue& value)
{
    if (index < 0 || index >= count)
        return Steinberg::kInvalidArgument;
    sampleOffset = points[static_cast<size_t>(index)].offset;
    value = points[static_cast<size_t>(index)].value;
    return Steinberg::kResultTrue;
}

// Appends in call order without sorting. The array has room for 8 points; a ninth gets
// kResultFalse and leaves index untouched.
Steinberg::tresult PLUGIN_API Vst3ParameterQueue::addPoint(Steinberg::int32 sampleOffset,
                                                           Steinberg::Vst::ParamValue value,
                                                           Steinberg::int32& index)
{
    if (count == static_cast<Steinberg::int32>(points.size()))
        return Steinberg::kResultFalse;
    points[static_cast<size_t>(count)] = {sampleOffset, value};
    index = count++;
    return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API Vst3ParameterChanges::queryInterface(const Steinberg::TUID wanted,
                                                                   void** object)
{
    return offer<Steinberg::Vst::IParameterChanges>(this, wanted, object);
}

Steinberg::Vst::IParamValueQueue* PLUGIN_API Vst3ParameterChanges::getParameterData(Steinberg::int32 index)
{
    return index >= 0 && index < count ? &queues[static_cast<size_t>(index)] : nullptr;
}

Steinberg::Vst::IParamValueQueue* PLUGIN_API
Vst3ParameterChanges::addParameterData(const Steinberg::Vst::ParamID& id, Steinberg::int32& index)
{
    // A parameter already present in this block gets its existing queue back, so an ID has at most
    // one queue.
    for (Steinberg::int32 i = 0; i < count; ++i)
        if (queues[static_cast<size_t>(i)].getParameterId() == id)
        {
            index = i;
            return &queues[static_cast<size_t>(i)];
        }
    if (count == static_cast<Steinberg::int32>(queues.size()))
        return nullptr;
    // clear() only sets the count to 0, so this queue may still hold an earlier block's ID and
    // points until it is reset.
    queues[static_cast<size_t>(count)].reset(id);
    index = count;
    return &queues[static_cast<size_t>(count++)];
}

Steinberg::tresult PLUGIN_API Vst3MemoryStream::queryInterface(const Steinberg::TUID wanted, void** object)
{
    return offer<Steinberg::IBStream>(this, wanted, object);
}

Steinberg::tresult PLUGIN_API Vst3MemoryStream::read(void* buffer, Steinberg::int32 numBytes,
                                                     Steinberg::int32* numBytesRead)
{
    const auto available = static_cast<Steinberg::int64>(bytes.size()) - position;
    // Reads past the end are shortened, not refused: with 10 bytes and position 8, a request for 4
    // copies 2, and the next one copies 0 and still returns kResultOk. A negative request counts
    // as 0.
    const auto count = static_cast<Steinberg::int32>(std::clamp<Steinberg::int64>(numBytes, 0, available));
    std::copy_n(bytes.data() + position, count, static_cast<char*>(buffer));
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = count;
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API Vst3MemoryStream::seek(Steinberg::int64 pos, Steinberg::int32 mode,
                                                     Steinberg::int64* result)
{
    const auto size = static_cast<Steinberg::int64>(bytes.size());
    // Any mode other than set or current counts from the end.
    const Steinberg::int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : size;
    const auto target = base + pos;
    // The end itself is allowed. With 10 bytes, -4 from the end gives 6, while 11 from the start
    // is refused and the position stays unchanged.
    if (target < 0 || target > size)
        return Steinberg::kInvalidArgument;
    position = target;
    if (result != nullptr)
        *result = position;
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API Vst3MemoryStream::tell(Steinberg::int64* pos)
{
    if (pos == nullptr)
        return Steinberg::kInvalidArgument;
    *pos = position;
    return Steinberg::kResultOk;
}
} // namespace vesk::tools
