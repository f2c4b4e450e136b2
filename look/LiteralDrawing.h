#pragma once

namespace vesk::gui
{
// The editor repaints its moving parts many times a second, and the whole window whenever the
// glow changes the background, so the drawing takes shortcuts that look the same: resampled image
// copies, a background that skips what the echo display covers, gradients drawn only where they
// are not transparent. This switch turns them all off and draws everything
// literally, so a test can compare the two.
void setLiteralDrawing(bool literal);
bool isLiteralDrawing();
} // namespace vesk::gui
