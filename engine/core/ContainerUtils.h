#pragma once
// Container utilities: ending the ownership of a list of owned objects. Depends on nothing.

#include <vector>

// Deletes every element of an owning list, the last first (a null element is skipped), and
// empties the list. An element's destructor may read the list: what is already deleted is gone
// from it by then.
template <typename T> void deleteLastFirst(std::vector<T*>& list) {
	while (!list.empty()) {
		T* last = list.back();
		list.pop_back();
		delete last;
	}
}
