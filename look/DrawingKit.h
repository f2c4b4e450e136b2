#pragma once

// The drawing vocabulary of every painted surface.
#include "look/EchoParticle.h"
#include "look/HeatColour.h"
#include "look/ImageCopies.h"
#include "look/ImageTable.h"
#include "look/KnobCaption.h"
#include "look/LiteralDrawing.h"
#include "look/Meters.h"
#include "look/Palette.h"
#include "look/Surfaces.h"
#include "look/Text.h"
