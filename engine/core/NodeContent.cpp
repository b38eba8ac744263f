/*
 * Defaulted out-of-line constructor; the class adds nothing to Node.
 */
#include "core/NodeContent.h"

NodeContent::NodeContent() = default;
