// The built VST3 module as a host's module loader meets it: opened by hand through the tools'
// loader (VESK.so with dlopen on Linux, VESK.vst3 with LoadLibrary on Windows), entry points called
// by name, factory and class table read through the VST3 interfaces. Nothing of JUCE is linked
// here, so only what the module itself exports is seen.
#include "Vst3Library.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Steinberg::IPluginFactory;
using vesk::tools::Vst3Library;

constexpr std::uint32_t manufacturerCode = 0x4D6F7276; // 'Morv'
constexpr std::uint32_t pluginCode = 0x5665736B;       // 'Vesk'

using ClassId = std::array<unsigned char, 16>;

#if !defined(_WIN32)
// The SDK's inline-UID rule off Windows: each word with its most significant byte first.
ClassId classIdFromWords(std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4)
{
    ClassId id{};
    const std::uint32_t words[] = {w1, w2, w3, w4};
    for (size_t w = 0; w < 4; ++w)
        for (size_t b = 0; b < 4; ++b)
            id[w * 4 + b] = static_cast<unsigned char>(words[w] >> (24 - 8 * b));
    return id;
}
#endif

ClassId classIdOf(const Steinberg::TUID cid)
{
    ClassId id{};
    std::memcpy(id.data(), cid, id.size());
    return id;
}

std::string hexOf(const Steinberg::TUID cid)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (size_t i = 0; i < 16; ++i)
    {
        const auto byte = static_cast<unsigned char>(cid[i]);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// The string value of the first `"key": "..."` at or after `from`, or "?" when there is none.
std::string stringValueAfter(const std::string& json, size_t from, const std::string& key)
{
    const std::string opening = "\"" + key + "\": \"";
    const auto start = json.find(opening, from);
    if (start == std::string::npos)
        return "?";
    const auto begin = start + opening.size();
    return json.substr(begin, json.find('"', begin) - begin);
}

#if defined(_WIN32)
std::string hex(const ClassId& id)
{
    std::string text;
    char byte[4];
    for (const auto b : id)
    {
        std::snprintf(byte, sizeof byte, text.empty() ? "%02X" : " %02X", b);
        text += byte;
    }
    return text;
}
#endif

std::u16string utf16(const Steinberg::char16* text)
{
    std::u16string s;
    for (; *text != 0; ++text)
        s += static_cast<char16_t>(*text);
    return s;
}

std::u16string utf16(const char* ascii)
{
    return {ascii, ascii + std::strlen(ascii)};
}

struct ExpectedClass
{
    const char* category;
    std::uint32_t secondWord;
    const char* subCategories;
    // On Windows the SDK lays the IDs out COM-compatibly: the first word least significant byte
    // first, the second as its upper then its lower half, each least significant byte first, and
    // the two codes as they read.
    const char* windowsBytes;
};

constexpr int juceVersion = (JUCE_MAJOR_VERSION << 16) + (JUCE_MINOR_VERSION << 8) + JUCE_BUILDNUMBER;

// The classes the framework's wrapper registers, in its order. JUCE 8 added a compatibility
// class (a host asks it which older plug-ins this one replaces): up to 8.0.8 always, after the
// controller; from 8.0.9 only when the plug-in defines JUCE_VST3_COMPATIBLE_CLASSES, and then first.
std::vector<ExpectedClass> wrapperClasses()
{
    std::vector<ExpectedClass> classes{
        {kVstAudioEffectClass, 0x9182FAEB, "Fx|Delay", "01 EF CD AB 82 91 EB FA 4D 6F 72 76 56 65 73 6B"},
        {kVstComponentControllerClass, 0x1234ABCD, "Fx|Delay",
         "01 EF CD AB 34 12 CD AB 4D 6F 72 76 56 65 73 6B"}};
    const ExpectedClass compatibility{"Plugin Compatibility Class", 0xC0DEF00D, "",
                                      "01 EF CD AB DE C0 0D F0 4D 6F 72 76 56 65 73 6B"};
    if (juceVersion >= 0x080009)
    {
        if (VESK_VST3_COMPATIBLE_CLASSES)
            classes.insert(classes.begin(), compatibility);
    }
    else if (juceVersion >= 0x080000)
        classes.push_back(compatibility);
    return classes;
}

const std::vector<ExpectedClass> expectedClasses = wrapperClasses();

class Vst3Module : public testing::Test
{
protected:
    void SetUp() override
    {
        try
        {
            library = std::make_unique<Vst3Library>(VESK_VST3_MODULE);
        }
        catch (const vesk::tools::Vst3Error& e)
        {
            FAIL() << e.what();
        }
        ASSERT_NE(library->symbol(Vst3Library::exitName()), nullptr);
        ASSERT_NE(library->symbol("GetPluginFactory"), nullptr);
        ASSERT_TRUE(library->enter());
        entered = true;
    }

    void TearDown() override
    {
        if (entered)
        {
            EXPECT_TRUE(library->exit());
        }
        library.reset();
    }

    IPluginFactory* getFactory() const { return library->factory(); }

    std::unique_ptr<Vst3Library> library;
    bool entered = false;
};

// Holds one reference from GetPluginFactory and gives it back.
struct FactoryReference
{
    explicit FactoryReference(IPluginFactory* f) : factory(f) {}
    ~FactoryReference()
    {
        if (factory != nullptr)
            factory->release();
    }
    FactoryReference(const FactoryReference&) = delete;
    FactoryReference& operator=(const FactoryReference&) = delete;
    IPluginFactory* operator->() const { return factory; }
    IPluginFactory* factory;
};
} // namespace

#if defined(_WIN32)
TEST_F(Vst3Module, ExportsTheWindowsEntryPointsOnly)
{
    // InitDll / ExitDll are the Windows pair, called by the host around its use of the module
    // (both already answered true in SetUp and answer true again); the other platforms' are absent.
    EXPECT_TRUE(library->function<bool (*)()>("InitDll")());
    EXPECT_TRUE(library->function<bool (*)()>("ExitDll")());
    for (const char* name : {"ModuleEntry", "ModuleExit", "bundleEntry", "bundleExit"})
        EXPECT_EQ(library->symbol(name), nullptr) << name;
}
#else
TEST_F(Vst3Module, ExportsTheLinuxEntryPointsOnly)
{
    // ModuleEntry / ModuleExit are the Linux pair; the Windows pair must not be there.
    EXPECT_EQ(library->symbol("InitDll"), nullptr);
    EXPECT_EQ(library->symbol("ExitDll"), nullptr);
    EXPECT_EQ(library->symbol("bundleEntry"), nullptr);
}
#endif

TEST(Vst3ModuleLifetime, UnloadsWhenTheHostClosesIt)
{
    // A module that stays mapped after it is closed cannot be replaced without restarting the host.
    try
    {
        const Vst3Library library(VESK_VST3_MODULE);
        EXPECT_TRUE(library.enter());
        EXPECT_TRUE(library.exit());
    }
    catch (const vesk::tools::Vst3Error& e)
    {
        FAIL() << e.what();
    }
    EXPECT_FALSE(Vst3Library::isLoaded(VESK_VST3_MODULE));
}

TEST_F(Vst3Module, FactoryNamesTheVendorWithUnicodeStringsAndNoContacts)
{
    const FactoryReference factory(getFactory());
    ASSERT_NE(factory.factory, nullptr);
    Steinberg::PFactoryInfo info;
    ASSERT_EQ(factory->getFactoryInfo(&info), Steinberg::kResultOk);
    EXPECT_STREQ(info.vendor, "Morv");
    EXPECT_STREQ(info.url, "");
    EXPECT_STREQ(info.email, "");
    EXPECT_EQ(info.flags, 16);
    EXPECT_EQ(info.flags, Steinberg::PFactoryInfo::kUnicode);
}

TEST_F(Vst3Module, ClassTableHoldsTheWrapperClassesWithTheirIds)
{
    const FactoryReference factory(getFactory());
    ASSERT_NE(factory.factory, nullptr);
    ASSERT_EQ(factory->countClasses(), static_cast<Steinberg::int32>(expectedClasses.size()));

    Steinberg::IPluginFactory2* factory2 = nullptr;
    Steinberg::IPluginFactory3* factory3 = nullptr;
    ASSERT_EQ(factory->queryInterface(Steinberg::IPluginFactory2_iid, reinterpret_cast<void**>(&factory2)),
              Steinberg::kResultOk);
    ASSERT_EQ(factory->queryInterface(Steinberg::IPluginFactory3_iid, reinterpret_cast<void**>(&factory3)),
              Steinberg::kResultOk);
    const FactoryReference hold2(factory2), hold3(factory3);

    for (size_t i = 0; i < expectedClasses.size(); ++i)
    {
        const auto& expected = expectedClasses[i];
        SCOPED_TRACE(expected.category);
        const auto index = static_cast<Steinberg::int32>(i);
#if defined(_WIN32)
        // The SDK's own rule, as the wrapper applies it on this platform, gives the COM layout.
        const Steinberg::TUID sdkId =
            INLINE_UID(0xABCDEF01, expected.secondWord, manufacturerCode, pluginCode);
        const auto id = classIdOf(sdkId);
        EXPECT_EQ(hex(id), expected.windowsBytes);
#else
        const auto id = classIdFromWords(0xABCDEF01, expected.secondWord, manufacturerCode, pluginCode);
        const Steinberg::TUID sdkId =
            INLINE_UID(0xABCDEF01, expected.secondWord, manufacturerCode, pluginCode);
        EXPECT_EQ(classIdOf(sdkId), id); // this platform's rule is the one computed above
#endif

        Steinberg::PClassInfo info;
        ASSERT_EQ(factory->getClassInfo(index, &info), Steinberg::kResultOk);
        EXPECT_EQ(classIdOf(info.cid), id);
        EXPECT_STREQ(info.category, expected.category);
        EXPECT_STREQ(info.name, "VESK");
        EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
        EXPECT_EQ(info.cardinality, Steinberg::PClassInfo::kManyInstances);

        Steinberg::PClassInfo2 info2;
        ASSERT_EQ(factory2->getClassInfo2(index, &info2), Steinberg::kResultOk);
        EXPECT_EQ(classIdOf(info2.cid), id);
        EXPECT_STREQ(info2.category, expected.category);
        EXPECT_STREQ(info2.name, "VESK");
        EXPECT_EQ(info2.cardinality, 0x7FFFFFFF);
        EXPECT_EQ(info2.classFlags, 0u);
        EXPECT_STREQ(info2.subCategories, expected.subCategories);
        EXPECT_STREQ(info2.vendor, "Morv");
        EXPECT_STREQ(info2.version, "1.0.0");
        EXPECT_STREQ(info2.sdkVersion, kVstVersionString); // the SDK this JUCE carries

        // Hosts that find IPluginFactory3 read the Unicode table instead: it must say the same.
        Steinberg::PClassInfoW infoW;
        ASSERT_EQ(factory3->getClassInfoUnicode(index, &infoW), Steinberg::kResultOk);
        EXPECT_EQ(classIdOf(infoW.cid), id);
        EXPECT_STREQ(infoW.category, expected.category);
        EXPECT_EQ(utf16(infoW.name), u"VESK");
        EXPECT_EQ(infoW.cardinality, 0x7FFFFFFF);
        EXPECT_EQ(infoW.classFlags, 0u);
        EXPECT_STREQ(infoW.subCategories, expected.subCategories);
        EXPECT_EQ(utf16(infoW.vendor), u"Morv");
        EXPECT_EQ(utf16(infoW.version), u"1.0.0");
        EXPECT_EQ(utf16(infoW.sdkVersion), utf16(kVstVersionString));
    }
}

TEST_F(Vst3Module, EveryFactoryCallGivesAReferenceTheCallerReleases)
{
    IPluginFactory* first = getFactory();
    IPluginFactory* second = getFactory();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
#if JUCE_MAJOR_VERSION >= 8
    // A new factory per call, each deleted by its own release.
    EXPECT_NE(first, second);
    EXPECT_EQ(second->release(), 0u);
    EXPECT_EQ(first->release(), 0u);
#else
    // JUCE 7 keeps one factory and counts the references it hands out.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->release(), 1u);
    EXPECT_EQ(first->release(), 0u);
#endif

    // With every reference given back the factory is gone: the next call starts a new one with a
    // single reference and a whole class table.
    IPluginFactory* fresh = getFactory();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->addRef(), 2u);
    EXPECT_EQ(fresh->release(), 1u);
    EXPECT_EQ(fresh->countClasses(), static_cast<Steinberg::int32>(expectedClasses.size()));
    EXPECT_EQ(fresh->release(), 0u);
}

TEST_F(Vst3Module, ModuleInfoInTheBundleListsTheFactorysClasses)
{
    // JUCE 8 writes Contents/Resources/moduleinfo.json after linking. Hosts that find it take the
    // classes from it without loading the module, so it must say what the factory says.
    const auto file =
        std::filesystem::path(VESK_VST3_MODULE).parent_path().parent_path() / "Resources" / "moduleinfo.json";
    if (juceVersion < 0x080000 && !std::filesystem::exists(file))
        GTEST_SKIP() << "this JUCE writes no moduleinfo.json";
    std::ifstream stream(file);
    ASSERT_TRUE(stream.good()) << file;
    const std::string json{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};

    EXPECT_EQ(stringValueAfter(json, 0, "Name"), "VESK");
    EXPECT_EQ(stringValueAfter(json, 0, "Version"), "1.0.0");
    EXPECT_EQ(stringValueAfter(json, 0, "Vendor"), "Morv");

    const FactoryReference factory(getFactory());
    ASSERT_NE(factory.factory, nullptr);
    auto at = json.find("\"Classes\"");
    ASSERT_NE(at, std::string::npos);
    size_t entries = 0;
    for (auto cid = json.find("\"CID\"", at); cid != std::string::npos; cid = json.find("\"CID\"", cid + 1))
        ++entries;
    EXPECT_EQ(entries, static_cast<size_t>(factory->countClasses()));

    Steinberg::IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ(factory->queryInterface(Steinberg::IPluginFactory2_iid, reinterpret_cast<void**>(&factory2)),
              Steinberg::kResultOk);
    const FactoryReference hold2(factory2);

    // In the factory's order: each class's ID, then its category, name and SDK version.
    for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
    {
        Steinberg::PClassInfo2 info;
        ASSERT_EQ(factory2->getClassInfo2(i, &info), Steinberg::kResultOk);
        SCOPED_TRACE(info.category);
        at = json.find("\"CID\": \"" + hexOf(info.cid) + "\"", at);
        ASSERT_NE(at, std::string::npos) << "class " << i << " is missing or out of order";
        EXPECT_EQ(stringValueAfter(json, at, "Category"), info.category);
        EXPECT_EQ(stringValueAfter(json, at, "Name"), info.name);
        EXPECT_EQ(stringValueAfter(json, at, "SDKVersion"), info.sdkVersion);
    }
}
