/*
 * Defines the out-of-line virtual destructor of the geometry-stage interface.
 */
#include "shader/GeometryComponent.h"

GeometryComponent::~GeometryComponent() = default;
