# Compiles plain text files into string constants: one line per line, the lines
# joined by a single '\r' and none after the last, as the game's boxes want them.
#   bempo_embed_texts(<output.cpp> <header-include> <name> <file> [<name> <file> ...])
function(bempo_embed_texts output header)
  set(definitions "")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name file)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" content)
    string(REGEX REPLACE "\r?\n$" "" content "${content}")
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\\" "\\\\" content "${content}")
    string(REPLACE "\"" "\\\"" content "${content}")
    string(REPLACE "?" "\\?" content "${content}")  # no trigraphs
    string(REPLACE "\n" "\\r\"\n    \"" content "${content}")
    string(APPEND definitions "const std::string_view ${name} =\n    \"${content}\";\n\n")
  endwhile()
  # Written only when it changes, so a new configure does not force a rebuild.
  file(WRITE "${output}.new"
"// Generated from resources/texts by the build; edit the text files instead.
#include \"${header}\"

namespace bempo::text {

${definitions}}  // namespace bempo::text
")
  file(COPY_FILE "${output}.new" "${output}" ONLY_IF_DIFFERENT)
  file(REMOVE "${output}.new")
endfunction()
