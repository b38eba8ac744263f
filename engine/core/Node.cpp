/*
 * Defines Node's virtual destructor out of line; it adds nothing to member destruction.
 */
#include "core/Node.h"

Node::~Node() = default;
