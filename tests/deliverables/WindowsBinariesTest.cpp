// The Windows program and plug-in library as Windows and its users see the files: the version
// resource that Explorer's properties show, the manifest the loader reads, the kind of program,
// the DLLs they need and what the library exports. Read with the system's own calls where it has
// them, from the file's headers where it does not.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Checks the two built Windows binaries from the outside, without running either. Two readers
// supply the facts: one maps a file as data and asks Windows for its resources, the other reads
// the raw bytes and follows the PE headers to the import and export tables. The version strings
// take a third path, through a buffer filled by the system's version calls. Most tests loop over
// both binaries, and each first asserts that its reader opened the file, since the readers' other
// methods rely on that.
struct Binary
{
    const char* name;
    const char* path;
    // Decides which manifest id is expected, whether the DLL flag must be set, and whether the
    // subsystem is checked.
    bool isLibrary;
};

const Binary binaries[] = {
    {"program", VESK_STANDALONE, false},
    {"plug-in", VESK_VST3_MODULE, true},
};

// Widens character by character, which is right for ASCII only; the paths and texts passed in have
// to keep to that.
std::wstring wide(const char* ascii)
{
    return {ascii, ascii + std::strlen(ascii)};
}

// The headers of a PE file, enough to list its imports and exports.
class PeFile
{
public:
    // Follows the chain from the DOS header through e_lfanew to the NT headers. On any failure nt
    // stays null or is reset to it, and valid() reports that; a file that cannot be opened leaves
    // no bytes and ends at the size check.
    explicit PeFile(const char* path)
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (bytes.size() < sizeof(IMAGE_DOS_HEADER))
            return;
        const auto* dos = at<IMAGE_DOS_HEADER>(0);
        if (dos == nullptr || dos->e_magic != IMAGE_DOS_SIGNATURE)
            return;
        // The 64-bit layout is applied before the kind of file is known. The signature, the file
        // header and Magic sit at the same offsets in a 32-bit file, so machine() and magic() can
        // still tell the two apart.
        nt = at<IMAGE_NT_HEADERS64>(static_cast<size_t>(dos->e_lfanew));
        if (nt == nullptr || nt->Signature != IMAGE_NT_SIGNATURE)
            nt = nullptr;
    }

    // Has to be true before any other public method is called, as they all dereference nt.
    bool valid() const { return nt != nullptr; }
    WORD machine() const { return nt->FileHeader.Machine; }
    WORD characteristics() const { return nt->FileHeader.Characteristics; }
    WORD magic() const { return nt->OptionalHeader.Magic; }
    WORD subsystem() const { return nt->OptionalHeader.Subsystem; }

    std::vector<std::string> importedLibraries() const
    {
        std::vector<std::string> names;
        const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        // The import table carries no count; it ends with an empty descriptor, recognised by its
        // zero Name. If the table's address lies in no section, the loop never starts and the list
        // is empty.
        for (auto offset = fileOffset(directory.VirtualAddress); offset != none;
             offset += sizeof(IMAGE_IMPORT_DESCRIPTOR))
        {
            const auto* import = at<IMAGE_IMPORT_DESCRIPTOR>(offset);
            if (import == nullptr || import->Name == 0)
                break;
            names.push_back(text(import->Name));
        }
        return names;
    }

    std::vector<std::string> exportedNames() const
    {
        std::vector<std::string> names;
        const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
        // A size of zero means the file has no export table, which is normal for a program.
        if (directory.Size == 0)
            return names;
        const auto* exports = at<IMAGE_EXPORT_DIRECTORY>(fileOffset(directory.VirtualAddress));
        if (exports == nullptr)
            return names;
        // Names are two steps away: this table holds 4-byte addresses, and each of those leads to
        // a string. The address of name 2 is therefore read at nameTable + 8. Functions exported
        // by ordinal alone do not appear here.
        const auto nameTable = fileOffset(exports->AddressOfNames);
        for (DWORD i = 0; i < exports->NumberOfNames && nameTable != none; ++i)
            if (const auto* rva = at<DWORD>(nameTable + i * sizeof(DWORD)))
                names.push_back(text(*rva));
        return names;
    }

private:
    static constexpr size_t none = SIZE_MAX;

    template <typename T> const T* at(size_t offset) const
    {
        // The test for none must come first: SIZE_MAX plus the size of a 4-byte T wraps round to 3
        // and would pass the bounds check.
        if (offset == none || offset + sizeof(T) > bytes.size())
            return nullptr;
        return reinterpret_cast<const T*>(bytes.data() + offset);
    }

    // Where the section holding a relative virtual address keeps it in the file, if one does.
    size_t fileOffset(DWORD rva) const
    {
        const auto* section = IMAGE_FIRST_SECTION(nt);
        // Turned back into an offset from the start of the file, so that each section header goes
        // through the bounds check in at().
        const auto first = static_cast<size_t>(reinterpret_cast<const char*>(section) - bytes.data());
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i)
        {
            const auto* s = at<IMAGE_SECTION_HEADER>(first + i * sizeof(IMAGE_SECTION_HEADER));
            // The tables use addresses as loaded in memory, while the bytes here are laid out as
            // on disk. For a section at address 0x2000 with 0x600 bytes stored at 0x1400, address
            // 0x2010 becomes 0x10 + 0x1400 = 0x1410. Address 0x2600 is past the stored bytes and
            // matches nothing in that section.
            if (s != nullptr && rva >= s->VirtualAddress && rva < s->VirtualAddress + s->SizeOfRawData)
                return rva - s->VirtualAddress + s->PointerToRawData;
        }
        return none;
    }

    std::string text(DWORD rva) const
    {
        const auto offset = fileOffset(rva);
        if (offset == none)
            return {};
        const auto* start = bytes.data() + offset;
        // The search for the terminator is limited to what remains of the file after the offset.
        return {start, strnlen(start, bytes.size() - offset)};
    }

    std::vector<char> bytes;
    // Points into bytes, so that buffer must not change once the constructor is done.
    const IMAGE_NT_HEADERS64* nt = nullptr;
};

// The file's resources, loaded as data: nothing of it runs.
class Resources
{
public:
    explicit Resources(const char* path)
        : module(LoadLibraryExW(wide(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
    {
    }
    ~Resources()
    {
        if (module != nullptr)
            FreeLibrary(module);
    }
    // A copy would free the same module a second time.
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // Ask this before reading resources: with a null module, Windows searches the running test
    // program instead of the file.
    bool loaded() const { return module != nullptr; }

    // The numeric ids of the resources of one type.
    std::vector<ULONG_PTR> ids(LPCWSTR type) const
    {
        std::vector<ULONG_PTR> found;
        // The vector's address travels through the LONG_PTR argument to collectId, which has
        // finished its last call when this returns. A type with no resources simply leaves the
        // list empty.
        EnumResourceNamesW(module, type, collectId, reinterpret_cast<LONG_PTR>(&found));
        return found;
    }

    std::string manifest(ULONG_PTR id) const
    {
        const auto resource =
            FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(24)); // RT_MANIFEST
        if (resource == nullptr)
            return {};
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module, resource)));
        // The length comes from the resource itself, because its data need not end in a zero.
        return data != nullptr ? std::string(data, SizeofResource(module, resource)) : std::string();
    }

private:
    static BOOL CALLBACK collectId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found)
    {
        // A resource is named either by a number packed into the pointer or by a real string. Only
        // numbers are collected; a string name would otherwise be recorded as a meaningless
        // address.
        if (IS_INTRESOURCE(name))
            reinterpret_cast<std::vector<ULONG_PTR>*>(found)->push_back(reinterpret_cast<ULONG_PTR>(name));
        // Returning FALSE would end the enumeration at the first resource and hide a second one.
        return TRUE;
    }

    HMODULE module;
};

// One string of the version resource, in the language its translation table names.
std::wstring versionString(const std::vector<char>& info, const wchar_t* key)
{
    struct Translation
    {
        WORD language, codePage;
    };
    Translation* translation = nullptr;
    UINT size = 0;
    // On success the pointer refers to memory inside info, so nothing is freed here. Only the
    // first language of the table is used. The bracketed texts returned on failure match no
    // expected value, so they show up in the test's message as the reason.
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &size) ||
        size < sizeof(Translation))
        return L"(no translation table)";

    wchar_t query[128];
    // Strings are filed under language and code page as eight hex digits: 0x0409 and 0x04B0 give
    // \StringFileInfo\040904b0\CompanyName.
    std::swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
                  translation->codePage, key);
    wchar_t* value = nullptr;
    if (!VerQueryValueW(info.data(), query, reinterpret_cast<void**>(&value), &size) || value == nullptr)
        return L"(missing)";
    return value;
}

std::string narrow(const std::wstring& text)
{
    return {text.begin(), text.end()}; // the expected values are ASCII
}
} // namespace

TEST(WindowsBinaries, VersionResourceNamesTheCompanyProductAndVersion)
{
    for (const auto& binary : binaries)
    {
        SCOPED_TRACE(binary.name);
        const auto path = wide(binary.path);
        DWORD ignored = 0;
        const auto size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version resource";
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

        const std::pair<const wchar_t*, const char*> strings[] = {
            {L"CompanyName", "Morv"},  {L"FileDescription", "VESK"}, {L"ProductName", "VESK"},
            {L"FileVersion", "1.0.0"}, {L"ProductVersion", "1.0.0"},
        };
        for (const auto& [key, expected] : strings)
            EXPECT_EQ(narrow(versionString(info, key)), expected) << narrow(key);

        // The fixed block stores the version as numbers, apart from the strings above, so the two
        // could disagree and both are checked.
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT fixedSize = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize));
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        // Each half packs two 16-bit numbers, the higher first: 0x00010000 is 1 and 0, and the
        // zero below adds .0.0, which makes 1.0.0.0.
        EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u) << "1.0";
        EXPECT_EQ(fixed->dwFileVersionLS, 0u) << ".0.0";
    }
}

TEST(WindowsBinaries, ManifestRunsWithTheCallersRightsAndTheNewCommonControls)
{
    for (const auto& binary : binaries)
    {
        SCOPED_TRACE(binary.name);
        const Resources resources(binary.path);
        ASSERT_TRUE(resources.loaded());

        // The loader reads a program's manifest from id 1 and a library's from id 2; one in the
        // wrong place is silently ignored.
        const ULONG_PTR expectedId = binary.isLibrary ? 2 : 1;
        // Comparing the whole list also fails when there is a second manifest beside the right
        // one.
        ASSERT_EQ(resources.ids(MAKEINTRESOURCEW(24)), std::vector<ULONG_PTR>{expectedId});

        const auto manifest = resources.manifest(expectedId);
        for (const char* part :
             {R"(level="asInvoker")", R"(uiAccess="false")", R"(name="Microsoft.Windows.Common-Controls")",
              R"(version="6.0.0.0")", R"(publicKeyToken="6595b64144ccf1df")"})
            EXPECT_NE(manifest.find(part), std::string::npos) << part << " in\n" << manifest;
    }
}

TEST(WindowsBinaries, CarryNoIcon)
{
    for (const auto& binary : binaries)
    {
        const Resources resources(binary.path);
        ASSERT_TRUE(resources.loaded()) << binary.name;
        EXPECT_TRUE(resources.ids(MAKEINTRESOURCEW(14)).empty()) << binary.name; // RT_GROUP_ICON
    }
}

TEST(WindowsBinaries, AreSixtyFourBitAndTheProgramHasNoConsole)
{
    for (const auto& binary : binaries)
    {
        SCOPED_TRACE(binary.name);
        const PeFile pe(binary.path);
        ASSERT_TRUE(pe.valid());
        EXPECT_EQ(pe.machine(), IMAGE_FILE_MACHINE_AMD64);
        EXPECT_EQ(pe.magic(), IMAGE_NT_OPTIONAL_HDR64_MAGIC);
        // Checked in both directions: the plug-in must carry the DLL flag and the program must
        // not.
        EXPECT_EQ((pe.characteristics() & IMAGE_FILE_DLL) != 0, binary.isLibrary);
        if (!binary.isLibrary)
        {
            EXPECT_EQ(pe.subsystem(), IMAGE_SUBSYSTEM_WINDOWS_GUI);
        }
    }
}

TEST(WindowsBinaries, NeedNoCompilerRuntimeBesideThem)
{
    // The compiler's C++, GCC and threads runtimes are linked in: a user's machine has none of
    // them, so each would stop the program or the plug-in from loading.
    for (const auto& binary : binaries)
    {
        const PeFile pe(binary.path);
        ASSERT_TRUE(pe.valid()) << binary.name;
        const auto imports = pe.importedLibraries();
        // With an empty list the loop below would check nothing and still pass.
        EXPECT_FALSE(imports.empty()) << binary.name;
        for (auto name : imports)
        {
            // Windows ignores case in DLL names, so a copy is lowered before the search. The cast
            // keeps negative char values away from tolower, which is undefined for them.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](char c)
                           { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
            // Only the start of each library's name is given, so a hit does not depend on the
            // suffix: libstdc++-6.dll is found by "libstdc++".
            for (const char* runtime : {"libstdc++", "libgcc", "libwinpthread"})
                EXPECT_EQ(name.find(runtime), std::string::npos) << binary.name << " needs " << name;
        }
    }
}

TEST(WindowsBinaries, PlugInExportsItsThreeEntryPointsOnly)
{
    const PeFile pe(VESK_VST3_MODULE);
    ASSERT_TRUE(pe.valid());
    auto names = pe.exportedNames();
    // Sorting makes the result independent of the table's order, and comparing whole lists fails
    // on an extra export as well as on a missing one.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ExitDll", "GetPluginFactory", "InitDll"}));
}
