/*
 * Lists, reads, writes, renames and deletes preset files below one root folder. Paths from callers
 * are turned into files by locate, and relativePath turns files back into such paths, so what scan
 * reports can be handed to read, rename or remove. Reading goes through read and parse to the
 * strict XML reader; rename is built from read and save. The object holds only the root and caches
 * nothing, so each call looks at the disk afresh.
 */
#include "settings/PresetFolder.h"

#include "settings/DataDirectory.h"
#include "settings/NativePath.h"
#include "settings/PresetFileName.h"
#include "settings/StrictXml.h"

#include <filesystem>

namespace vesk::settings
{
namespace
{
namespace fs = std::filesystem;

bool isRegularFileOfAtMost(const juce::File& file, size_t bytes)
{
    // A link to a device or a pipe in a preset's place must neither block nor fill the memory.
    std::error_code error;
    const auto path = nativePath(file);
    // status follows links, so a link to a regular file passes. The type is settled before the
    // size is asked, because a size means nothing for a device or a pipe.
    const auto status = fs::status(path, error);
    if (error || !fs::is_regular_file(status))
        return false;
    const auto size = fs::file_size(path, error);
    return !error && size <= bytes;
}

bool isDirectory(const juce::File& file)
{
    std::error_code error;
    return fs::is_directory(nativePath(file), error) && !error;
}

juce::String stemOf(const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

PresetFolder::Outcome failure(const juce::String& error)
{
    return {PresetFolder::Outcome::failed, {}, error};
}
} // namespace

PresetFolder::PresetFolder(juce::File folder) : root(std::move(folder)) {}

PresetFolder PresetFolder::inDataDirectory()
{
    return PresetFolder(getDataDirectory().getChildFile("Presets"));
}

// Checks a path as text, without touching the disk, so the file it returns need not exist.
// Backslashes and colons are refused because Windows reads them as separators and drive marks,
// which would give one path different meanings on different systems. Callers compare the result
// with File() before using it; the empty path is valid and means the root.
juce::File PresetFolder::locate(const juce::String& path) const
{
    if (path.isEmpty())
        return root;
    if (path.startsWithChar('/') || path.containsChar('\\') || path.containsChar(':') || path.length() > 1024)
        return {};
    juce::File file = root;
    for (const auto& part : juce::StringArray::fromTokens(path, "/", ""))
    {
        // getChildFile resolves ".." itself, so the part has to be refused before it gets there.
        // Empty parts, as in "a//b", are refused as well.
        if (part.isEmpty() || part == "." || part == "..")
            return {};
        file = file.getChildFile(part);
    }
    return file;
}

juce::String PresetFolder::relativePath(const juce::File& file) const
{
    if (file == root)
        return {};
    // Windows gives backslashes here, which locate refuses; with '/' the result can be passed back
    // in.
    return file.getRelativePathFrom(root).replaceCharacter('\\', '/');
}

// The vector of folders serves as a queue: sub-folders are appended while the loop walks it by
// index. The root has depth 0 and folders are queued down to depth maxDepth, so a link pointing
// back up ends there too. A folder that cannot be opened, or fails midway, keeps the entries found
// so far and the scan goes on.
std::vector<PresetFolder::Entry> PresetFolder::scan() const
{
    std::vector<Entry> entries;
    int filesSeen = 0;
    // Breadth first: the top level, then each sub-folder, so a deep or looping tree stops at its bounds.
    std::vector<std::pair<juce::File, int>> folders{{root, 0}};
    for (size_t next = 0; next < folders.size() && filesSeen < maxFiles; ++next)
    {
        // A copy, not a reference: the emplace_back below can reallocate the vector and would
        // leave a reference dangling.
        const auto [folder, depth] = folders[next];
        if (!isDirectory(folder))
            continue;
        std::vector<Entry> here;
        std::vector<juce::File> subFolders;
        std::error_code error;
        for (fs::directory_iterator it(nativePath(folder), error), end; !error && it != end;
             it.increment(error))
        {
            // Each directory entry counts, also hidden files, sub-folders and files of other
            // types, so a folder full of unrelated files cannot prolong the scan.
            if (++filesSeen > maxFiles)
                break;
            const auto file = juce::File(juce::String::fromUTF8(it->path().u8string().c_str()));
            // This also skips the hidden temporary files of save, should one be left behind.
            if (file.getFileName().startsWithChar('.'))
                continue;
            if (isDirectory(file))
            {
                if (depth < maxDepth)
                    subFolders.push_back(file);
                continue;
            }
            if (!file.hasFileExtension(PresetFileName::extension))
                continue;
            Entry entry;
            entry.file = relativePath(file);
            entry.folder = folder == root ? juce::String() : relativePath(folder);
            entry.name = stemOf(file);
            // An unreadable file stays in the list under its file name with readable false, so the
            // user can still see it.
            if (const auto document = read(entry.file))
            {
                entry.readable = true;
                entry.name = document->getStringAttribute("name").trim();
                if (entry.name.isEmpty())
                    entry.name = stemOf(file);
            }
            here.push_back(std::move(entry));
        }
        std::sort(here.begin(), here.end(),
                  [](const Entry& a, const Entry& b) { return a.name.compareNatural(b.name) < 0; });
        entries.insert(entries.end(), here.begin(), here.end());
        std::sort(subFolders.begin(), subFolders.end(),
                  [](const juce::File& a, const juce::File& b)
                  { return a.getFileName().compareNatural(b.getFileName()) < 0; });
        for (const auto& sub : subFolders)
            folders.emplace_back(sub, depth + 1);
    }
    return entries;
}

// Walks the tree in the same breadth-first way as scan but opens no files, so folders without
// presets are listed too. Here maxFiles bounds the number of names, not of directory entries.
juce::StringArray PresetFolder::folders() const
{
    juce::StringArray names;
    std::vector<std::pair<juce::File, int>> queue{{root, 0}};
    for (size_t next = 0; next < queue.size() && names.size() < maxFiles; ++next)
    {
        const auto [folder, depth] = queue[next];
        if (folder != root)
            names.add(relativePath(folder));
        if (depth >= maxDepth || !isDirectory(folder))
            continue;
        auto subs = folder.findChildFiles(juce::File::findDirectories, false);
        subs.sort();
        for (const auto& sub : subs)
            if (!sub.getFileName().startsWithChar('.'))
                queue.emplace_back(sub, depth + 1);
    }
    return names;
}

std::unique_ptr<juce::XmlElement> PresetFolder::read(const juce::String& file) const
{
    const auto location = locate(file);
    if (location == juce::File() || !isRegularFileOfAtMost(location, maxFileSize))
        return nullptr;
    juce::FileInputStream stream(location);
    if (!stream.openedOk())
        return nullptr;
    juce::MemoryBlock text;
    // One byte more than allowed is requested: if the file has grown since the size check, 16385
    // bytes arrive and parse refuses them, instead of accepting a text cut at the limit.
    stream.readIntoMemoryBlock(text, static_cast<ssize_t>(maxFileSize + 1));
    return parse(text.getData(), text.getSize());
}

std::unique_ptr<juce::XmlElement> PresetFolder::parse(const void* data, size_t size)
{
    StrictXml::Limits limits;
    limits.maxBytes = maxFileSize;
    // The root element counts as the first level, so two levels fit inside it.
    limits.maxDepth = 3;
    limits.maxElements = 256;
    limits.maxAttributes = 16;
    auto document = StrictXml::parse(data, size, limits);
    if (document == nullptr || document->getTagName() != rootTag)
        return nullptr;
    return document;
}

// Lets save treat "Warm.vesk" and "warm.vesk" as one preset even where the file system keeps them
// apart, since they would collide on one that ignores case. Folders are searched too, as one can
// occupy the name.
juce::File PresetFolder::findCaseInsensitive(const juce::File& folder, const juce::String& fileName) const
{
    for (const auto& file : folder.findChildFiles(juce::File::findFilesAndDirectories, false))
        if (file.getFileName().equalsIgnoreCase(fileName))
            return file;
    return {};
}

// All refusals come before the first write to a preset; only a missing folder may already have
// been made by then. Without `replace`, an existing file gives the outcome `exists` with its path,
// so the caller can ask the user and call again.
PresetFolder::Outcome PresetFolder::save(const juce::String& folderPath, const juce::String& name,
                                         const juce::XmlElement& preset, bool replace) const
{
    const auto fileName = PresetFileName::forName(name);
    if (fileName.isEmpty())
        return failure("The name \"" + name + "\" cannot be a preset's name.");
    const auto folder = locate(folderPath);
    if (folder == juce::File())
        return failure("There is no folder \"" + folderPath + "\" for presets.");
    if (!isDirectory(folder))
    {
        if (folder.exists())
            return failure(folder.getFullPathName() + " is not a folder.");
        if (const auto made = folder.createDirectory(); made.failed())
            return failure("Cannot make the folder " + folder.getFullPathName() + ": " +
                           made.getErrorMessage());
    }

    auto target = folder.getChildFile(fileName);
    const auto existing = findCaseInsensitive(folder, fileName);
    if (existing != juce::File())
    {
        if (isDirectory(existing))
            return failure(existing.getFullPathName() + " is a folder, not a preset.");
        if (!replace)
            return {Outcome::exists, relativePath(existing), {}};
        target = existing; // the file keeps its own spelling
    }

    juce::XmlElement document(preset);
    // The attribute keeps the name as typed, while the file name may differ: "A/B" is stored in
    // "A_B.vesk". "A?B" leads to the same file and therefore meets `exists`.
    document.setAttribute("name", name);
    juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
    {
        // The inner scope closes the stream before the temporary takes the target's place; Windows
        // does not normally let an open file be moved.
        juce::FileOutputStream out(temporary.getFile());
        if (!out.openedOk())
            return failure("Cannot write in " + folder.getFullPathName() + ": " +
                           out.getStatus().getErrorMessage());
        document.writeTo(out);
        // The stream buffers its output, so a full disk may show only once the buffer is written;
        // the status is read after that.
        out.flush();
        if (out.getStatus().failed())
            return failure("Cannot write " + target.getFullPathName() + ": " +
                           out.getStatus().getErrorMessage());
    }
    if (!temporary.overwriteTargetFileWithTemporary())
        return failure("Cannot replace " + target.getFullPathName() + ".");
    return {Outcome::done, relativePath(target), {}};
}

// Reads the preset first, so a file that does not parse cannot be renamed, and its content is
// carried over through save.
PresetFolder::Outcome PresetFolder::rename(const juce::String& file, const juce::String& newName,
                                           bool replace) const
{
    const auto document = read(file);
    if (document == nullptr)
        return failure("The preset " + file + " cannot be read.");
    const auto old = locate(file);
    const auto folder = old.getParentDirectory();
    const auto fileName = PresetFileName::forName(newName);
    if (fileName.isEmpty())
        return failure("The name \"" + newName + "\" cannot be a preset's name.");

    // Only the name, or its case, changes: the same file takes it.
    if (fileName.equalsIgnoreCase(old.getFileName()))
    {
        // save compares without case, so going from "Warm" to "WARM" would be answered with
        // `exists`; replacing is therefore forced, whatever the caller passed. As save keeps the
        // spelling of the file it finds, the new case needs the separate move below. If that move
        // fails, the outcome is still done and keeps the path save returned.
        auto outcome = save(relativePath(folder), newName, *document, true);
        if (outcome.kind == Outcome::done && fileName != old.getFileName())
        {
            const auto renamed = folder.getChildFile(fileName);
            if (old.moveFileTo(renamed))
                outcome.file = relativePath(renamed);
        }
        return outcome;
    }
    // The new file is written before the old one is deleted, so a refused or failed save leaves
    // the old preset untouched.
    auto outcome = save(relativePath(folder), newName, *document, replace);
    if (outcome.kind == Outcome::done && !old.deleteFile())
        return failure("Saved as " + outcome.file + ", but " + old.getFullPathName() + " cannot be removed.");
    return outcome;
}

// The file is not parsed, so a damaged preset can be removed too. The empty path resolves to the
// root, which existsAsFile turns away.
PresetFolder::Outcome PresetFolder::remove(const juce::String& file) const
{
    const auto location = locate(file);
    if (location == juce::File() || !location.existsAsFile())
        return failure("There is no preset " + file + ".");
    if (!location.deleteFile())
        return failure("Cannot remove " + location.getFullPathName() + ".");
    return {Outcome::done, file, {}};
}
} // namespace vesk::settings
