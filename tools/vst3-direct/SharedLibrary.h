#pragma once

#include <string>

namespace vesk::tools
{
// A shared library as the platform's loader opens it (dlopen on Linux, LoadLibrary on Windows),
// and its exported symbols by name.
class SharedLibrary
{
public:
    // Whether the platform's loader still holds `file` in this process.
    static bool isLoaded(const std::string& file);

    // Opens `file`; isOpen() and loadError() tell how that went.
    explicit SharedLibrary(const std::string& file);
    // Closes the library, unless keepLoaded() was called.
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isOpen() const { return handle != nullptr; }
    // The loader's reason when it could not open the file.
    const std::string& loadError() const { return error; }
    const std::string& file() const { return path; }
    void* nativeHandle() const { return handle; }

    // An exported symbol, or nullptr.
    void* symbol(const char* name) const;
    template <typename Function> Function function(const char* name) const
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    // For a library that may still hold threads or static objects when its user is done.
    void keepLoaded() { keep = true; }

private:
    std::string path, error;
    void* handle = nullptr;
    bool keep = false;
};
} // namespace vesk::tools
