#include "levelfile/notation.hpp"

#include "platform/error.hpp"

ValueTree parse_notation(std::string_view text, ParseDiagnostics& diagnostics) {
    (void)diagnostics;
    ValueTree tree;
    tree.text = text;
    throw Error("InvalidNotation");
}
