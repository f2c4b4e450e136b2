// Linked into the test binaries that open menus or windows: each run gets a private X server.
extern "C" bool veskTestsNeedDisplay()
{
    return true;
}
