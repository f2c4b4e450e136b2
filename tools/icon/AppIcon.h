#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vesk::tools
{
// The program's icon for menus, docks and installers: the logo on a tile of the editor's stone,
// lit red from behind and framed in the editor's metal. Square, transparent outside the tile.
juce::Image drawAppIcon(int size);

// The picture beside the Windows installer's welcome and finish pages: the editor's stone with the
// logo lit near its top, opaque, at the size the installer shows it (164 x 314).
juce::Image drawInstallerPicture();

// The sizes a desktop's icon theme looks for, and those a Windows icon file carries.
inline constexpr int desktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
inline constexpr int windowsIconSizes[] = {16, 24, 32, 48, 64, 256};
} // namespace vesk::tools
