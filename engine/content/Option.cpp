/*
 * Reads an option's label and target conversation id, with the defaults "" and "END".
 */
#include "content/Option.h"

#include "core/JsonUtils.h"

Option::Option(Json::Value json, const std::string& where)
    : label(jsonToString(findJsonMember(json, "label"), "", where, "label")),
      convoId(jsonToString(findJsonMember(json, "convoId"), "END", where, "convoId")) {}

Option::~Option() = default;
