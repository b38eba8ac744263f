#pragma once
// NodeResource: a shared, reference-counted object. Holders count it when they take it and
// release it when done; an auto-release resource deletes itself when a release leaves its count
// at 0, or at -1 for a resource its only holder never counted.

#include "core/NodeLoadable.h"

class NodeResource : public virtual NodeLoadable {
public:
	int referenceCount = 0;
	bool autoRelease;

	explicit NodeResource(bool autoRelease);

	// Counts one more holder.
	void incrementReferenceCount();
	// One holder is done; may delete the object (see above), so do not touch it afterwards.
	void release();
};
