#pragma once
// ObjMaterialReader: opens the material libraries an OBJ file names for tinyobjloader, by their
// names as written (as the reader's own file reader does with no base folder), but only regular
// files: a named pipe would keep the reader waiting for a writer for ever, and a device such as
// /dev/zero would be read until memory runs out. A library refused is treated like one that
// cannot be opened: its materials are absent and the reader's warning says so.
// Depends on core/FileUtils and tinyobjloader.

#include <tiny_obj_loader.h>

#include <map>
#include <string>
#include <vector>

class ObjMaterialReader : public tinyobj::MaterialReader {
public:
	bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
	                std::map<std::string, int>* materialIds, std::string* warnings, std::string* errors) override;

private:
	tinyobj::MaterialFileReader fileReader{""};
};
