#pragma once
// The GLSL vocabulary shared by Shader, the composed shaders and their components: pieces of GLSL
// syntax, the names of attributes, uniforms and stage variables, the "SHADER_COMPONENT_" switches
// by which components announce themselves to each other in generated text, and three prebuilt
// snippets. The same constant names a uniform where it is declared and where it is looked up.
//
// Every constant is an inline variable defined in this header, in the order below. C++17 orders
// the initialisation of such variables before that of any global defined after this header is
// included, so a global of any other file may read them during its own start-up. Depends on nothing.

#include <string>

// Limits fixed by the generated GLSL.
constexpr int GLSL_MAX_LIGHTS = 32;
constexpr int GLSL_MAX_MATERIALS = 5;

// Syntax pieces.
inline const std::string GLSL_GEOMETRY_SUFFIX = "Geo";
inline const std::string GLSL_DEFINE = "#define ";
inline const std::string GLSL_IFDEF = "#ifdef ";
inline const std::string GLSL_IFNDEF = "#ifndef ";
inline const std::string GLSL_ENDIF = "#endif";
inline const std::string GLSL_ELSE = "#else";
inline const std::string GLSL_NEWLINE = "\n";
inline const std::string GLSL_TAB = "\t";
inline const std::string GLSL_SEMICOLON = ";";
inline const std::string GLSL_STATEMENT_END = GLSL_SEMICOLON + GLSL_NEWLINE;
inline const std::string GLSL_EMPTY = "";
inline const std::string GLSL_UNIFORM = "uniform ";
inline const std::string GLSL_OUT = "out ";
inline const std::string GLSL_IN = "in ";
inline const std::string GLSL_VEC4 = "vec4 ";
inline const std::string GLSL_VEC3 = "vec3 ";
inline const std::string GLSL_VEC2 = "vec2 ";
inline const std::string GLSL_MAT4 = "mat4 ";
inline const std::string GLSL_MAT3 = "mat3 ";
inline const std::string GLSL_FLOAT = "float ";
inline const std::string GLSL_INT = "int ";

// Attribute, uniform and stage-variable names.
inline const std::string GLSL_MODEL_MATRIX = "modelMat";
inline const std::string GLSL_VIEW_MATRIX = "viewMat";
inline const std::string GLSL_PROJECTION_MATRIX = "projectionMat";
inline const std::string GLSL_MVP = "MVP";
inline const std::string GLSL_VP = "VP";
inline const std::string GLSL_DEPTH_OFFSET = "depthOffset";
inline const std::string GLSL_TEXTURE_SAMPLER = "textureSampler";
inline const std::string GLSL_NUM_TEXTURES = "numTextures";
inline const std::string GLSL_NUM_LIGHTS = "numLights";
inline const std::string GLSL_LIGHTS = "lights";
inline const std::string GLSL_DEPTH_MVP = "depthMVP";
inline const std::string GLSL_SHADOW_MAP_SAMPLER = "shadowMapSampler";
inline const std::string GLSL_NUM_MATERIALS = "numMaterials";
inline const std::string GLSL_MATERIALS = "materials";
inline const std::string GLSL_MATERIAL_TYPE = GLSL_MATERIALS + "[].materialType";
inline const std::string GLSL_TINT_RED = "tintRed";
inline const std::string GLSL_TINT_GREEN = "tintGreen";
inline const std::string GLSL_TINT_BLUE = "tintBlue";
inline const std::string GLSL_HUE = "hue";
inline const std::string GLSL_SATURATION = "saturation";
inline const std::string GLSL_VALUE = "value";
inline const std::string GLSL_ALPHA = "alpha";
inline const std::string GLSL_MASK_TEXTURE = "maskTex";
inline const std::string GLSL_TEXT_COLOR = "textColor";
inline const std::string GLSL_TOON_LEVELS = "toonLevels";
inline const std::string GLSL_TOON_TEXTURE = "toonTexture";
inline const std::string GLSL_VERTEX_POSITION = "aVertexPosition";
inline const std::string GLSL_VERTEX_COLOR = "aVertexColor";
inline const std::string GLSL_VERTEX_NORMALS = "aVertexNormals";
inline const std::string GLSL_VERTEX_UVS = "aVertexUVs";
inline const std::string GLSL_OUT_COLOR = "outColor";
inline const std::string GLSL_FRAG_COLOR = "fragColor";
inline const std::string GLSL_FRAG_UV = "fragUV";
inline const std::string GLSL_SHADOW_COORD = "shadowCoord";

// Component switches: each holds its own name.
inline const std::string SHADER_COMPONENT_TEXTURE = "SHADER_COMPONENT_TEXTURE";
inline const std::string SHADER_COMPONENT_WORLDSPACEUVS = "SHADER_COMPONENT_WORLDSPACEUVS";
inline const std::string SHADER_COMPONENT_UV_OFFSET = "SHADER_COMPONENT_UV_OFFSET";
inline const std::string SHADER_COMPONENT_MASK_RENDER = "SHADER_COMPONENT_MASK_RENDER";
inline const std::string SHADER_COMPONENT_SHADOW = "SHADER_COMPONENT_SHADOW";
inline const std::string SHADER_COMPONENT_LIGHT = "SHADER_COMPONENT_LIGHT";
inline const std::string SHADER_COMPONENT_PHONG = "SHADER_COMPONENT_PHONG";
inline const std::string SHADER_COMPONENT_MATERIAL = "SHADER_COMPONENT_MATERIAL";
inline const std::string SHADER_COMPONENT_AMBIENT = "SHADER_COMPONENT_AMBIENT";
inline const std::string SHADER_COMPONENT_DIFFUSE = "SHADER_COMPONENT_DIFFUSE";
inline const std::string SHADER_COMPONENT_BLINN = "SHADER_COMPONENT_BLINN";
inline const std::string SHADER_COMPONENT_VOXEL = "SHADER_COMPONENT_VOXEL";
inline const std::string SHADER_COMPONENT_TINT = "SHADER_COMPONENT_TINT";
inline const std::string SHADER_COMPONENT_HSV = "SHADER_COMPONENT_HSV";
inline const std::string SHADER_COMPONENT_ALPHA = "SHADER_COMPONENT_ALPHA";
inline const std::string SHADER_COMPONENT_TEXT = "SHADER_COMPONENT_TEXT";
inline const std::string SHADER_COMPONENT_NORMAL = "SHADER_COMPONENT_NORMAL";
inline const std::string SHADER_COMPONENT_DEPTH = "SHADER_COMPONENT_DEPTH";
inline const std::string SHADER_COMPONENT_SSAO = "SHADER_COMPONENT_SSAO";
inline const std::string SHADER_COMPONENT_MASK = "SHADER_COMPONENT_MASK";
inline const std::string SHADER_COMPONENT_MVP = "SHADER_COMPONENT_MVP";
inline const std::string SHADER_COMPONENT_DEPTH_OFFSET = "SHADER_COMPONENT_DEPTH_OFFSET";
inline const std::string SHADER_COMPONENT_TOON = "SHADER_COMPONENT_TOON";

// Snippets, built from the constants above.

// The Light structure, the array "lights" and "numLights", guarded so that a second copy in
// one text is skipped.
inline const std::string lightDeclarationsSnippet =
    GLSL_IFNDEF + SHADER_COMPONENT_LIGHT + GLSL_NEWLINE + GLSL_DEFINE + SHADER_COMPONENT_LIGHT + GLSL_NEWLINE +
    "struct Light{\n"
    "\tint type;\n"
    "\tvec3 position;\n"
    "\tvec3 intensities;\n"
    "\tfloat ambientCoefficient;\n"
    "\tfloat attenuation;\n"
    "\tfloat cutoff;\n"
    "\tfloat coneAngle;\n"
    "\tvec3  coneDirection;\n"
    "};\n" +
    "uniform Light " + GLSL_LIGHTS + "[" + std::to_string(GLSL_MAX_LIGHTS) + "]" + GLSL_STATEMENT_END + "uniform int " +
    GLSL_NUM_LIGHTS + GLSL_STATEMENT_END + GLSL_ENDIF + GLSL_NEWLINE;

// The body of the per-light loop: sets "surfaceToLight" and "attenuation" for light i. The code
// around it declares those two, "fragWorldPosition" and i. Ends with "}" and no newline.
inline const std::string lightLoopSnippet =
    "if(lights[i].type == 1){\n"
    "\t//DIRECTIONAL\n"
    "\tsurfaceToLight = normalize(lights[i].position);\n"
    "\tattenuation = lights[i].attenuation;\n"
    "} else {\n"
    "\t//POINT\n"
    "\tsurfaceToLight = normalize(lights[i].position - fragWorldPosition);\n"
    "\t//attenuation\n"
    "\tfloat distanceToLight = length(lights[i].position - fragWorldPosition);\n"
    "\tif(lights[i].cutoff > 0){\n"
    "\t\tdistanceToLight = min(distanceToLight, lights[i].cutoff);\n"
    "\t\tattenuation = 1.0 - distanceToLight / lights[i].cutoff;\n"
    "\t\tattenuation = pow(lights[i].attenuation * attenuation, 2);\n"
    "\t}else{\n"
    "\t\tattenuation = 1.0 / (1.0 + lights[i].attenuation * "
    "pow(distanceToLight, 2));\n"
    "\t}\n"
    "\t\t//SPOTLIGHT\n"
    "\t\tfloat lightToSurfaceAngle = degrees(acos(dot(-surfaceToLight, "
    "normalize(lights[i].coneDirection))));\n"
    "\t\tif(lightToSurfaceAngle > lights[i].coneAngle){\n"
    "\t\t\tattenuation = 0.0;\n"
    "\t\t}\n"
    "}";

// The Material structure, the array "materials" and "numMaterials", guarded like the lights.
inline const std::string materialDeclarationsSnippet =
    GLSL_IFNDEF + SHADER_COMPONENT_MATERIAL + GLSL_NEWLINE + GLSL_DEFINE + SHADER_COMPONENT_MATERIAL + GLSL_NEWLINE +
    "struct Material{\n"
    "\tfloat shininess;\n"
    "\tvec3 specularColor;\n"
    "};\n" +
    "uniform Material " + GLSL_MATERIALS + "[" + std::to_string(GLSL_MAX_MATERIALS) + "]" + GLSL_STATEMENT_END +
    "uniform int " + GLSL_NUM_MATERIALS + GLSL_STATEMENT_END + GLSL_ENDIF + GLSL_NEWLINE;
