#include "core/Step.h"
