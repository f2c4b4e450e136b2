/*
 * Holds one process-wide drawing switch, off at start and atomic, so threads may share it.
 */
#include "look/LiteralDrawing.h"

#include <atomic>

namespace vesk::gui
{
namespace
{
std::atomic<bool> literalDrawing{false};
} // namespace

void setLiteralDrawing(bool literal)
{
    literalDrawing = literal;
}

bool isLiteralDrawing()
{
    return literalDrawing;
}
} // namespace vesk::gui
