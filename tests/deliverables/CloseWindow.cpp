// close-window TITLE: closes the visible top-level window of that title the way its close box,
// Alt+F4 or the taskbar's "Close window" does (WM_SYSCOMMAND SC_CLOSE), and nothing else of its
// program: taskkill would send WM_CLOSE to the program's hidden windows too. Exit code 0 once the
// request is posted, 1 when no such window exists.
#include <windows.h>

#include <cwchar>
#include <string>

namespace
{
struct Search
{
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK visit(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<Search*>(context);
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && std::wcscmp(title, search.title) == 0)
    {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    const std::string narrow(argv[1]); // an ASCII title
    const std::wstring title(narrow.begin(), narrow.end());
    Search search{title.c_str(), nullptr};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr)
        return 1;
    return PostMessageW(search.found, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
}
