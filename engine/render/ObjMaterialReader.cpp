/*
 * Lets tinyobjloader open a material library only when it is a regular file; any other name goes
 * to the stored file reader.
 */
#include "render/ObjMaterialReader.h"

#include "core/FileUtils.h"

bool ObjMaterialReader::operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                                   std::map<std::string, int>* materialIds, std::string* warnings,
                                   std::string* errors) {
	if (isSpecialFile(name)) {
		if (warnings != nullptr) {
			*warnings += "Material file [ " + name + " ] is not a regular file; it is not read.\n";
		}
		// A false return leaves this library's materials absent, and the warning added above says
		// why.
		return false;
	}
	return fileReader(name, materials, materialIds, warnings, errors);
}
