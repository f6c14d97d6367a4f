# The header core/Secrets.h with the game's built-in words, each written as a C++ string
# literal whatever characters it holds.

# bempo_c_string(VAR VALUE): VALUE escaped for the inside of a "..." literal.
function(bempo_c_string var value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# bempo_write_secrets(OUTPUT REVEAL_WORD MESSAGE_CODE REVEAL_CODE)
function(bempo_write_secrets output reveal_word message_code reveal_code)
  bempo_c_string(BEMPO_REVEAL_WORD "${reveal_word}")
  bempo_c_string(BEMPO_MESSAGE_CODE "${message_code}")
  bempo_c_string(BEMPO_REVEAL_CODE "${reveal_code}")
  configure_file("${PROJECT_SOURCE_DIR}/core/Secrets.h.in" "${output}" @ONLY)
endfunction()
