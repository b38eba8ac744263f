/*
 * Defaulted constructor; every field keeps its in-class initial value.
 */
#include "core/RenderOptions.h"

RenderOptions::RenderOptions() = default;
