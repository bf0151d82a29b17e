# Makes the page, one file: index.html with the style, the page's script and
# the WebAssembly, base64-encoded, put in. The comments of the style and the
# script and their lines' indents stay out, as the page is weighed.
#   cmake -DSOURCE=web -DWASM=abgame.wasm -DPAGE=abgame.html -P make_page.cmake

cmake_minimum_required(VERSION 3.21)

file(READ ${WASM} hex HEX)
string(LENGTH "${hex}" hex_length)
set(digits "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
set(base64 "")
# Three bytes, six hex digits, at a time make four base64 digits; a group of
# one or two bytes at the end is padded with =.
foreach(at RANGE 0 ${hex_length} 6)
  string(SUBSTRING "${hex}" ${at} 6 group)
  string(LENGTH "${group}" group_length)
  if(group_length EQUAL 0)
    break()
  endif()
  string(SUBSTRING "${group}000000" 0 6 group)
  math(EXPR value "0x${group}")
  math(EXPR kept "${group_length} / 2 + 1")
  foreach(place RANGE 1 4)
    if(place GREATER kept)
      string(APPEND base64 "=")
    else()
      math(EXPR digit "(${value} >> (24 - 6 * ${place})) & 63")
      string(SUBSTRING "${digits}" ${digit} 1 char)
      string(APPEND base64 "${char}")
    endif()
  endforeach()
endforeach()

file(READ ${SOURCE}/page.css css)
string(REGEX REPLACE "/\\*[^*]*\\*+([^/*][^*]*\\*+)*/\n?" "" css "${css}")
string(REGEX REPLACE "\n *" "\n" css "${css}")
file(READ ${SOURCE}/page.js js)
string(REGEX REPLACE "\n *//[^\n]*" "" js "${js}")
string(REGEX REPLACE "\n *" "\n" js "${js}")
string(REPLACE "@WASM@" "${base64}" js "${js}")
file(READ ${SOURCE}/index.html html)
string(REPLACE "@CSS@" "${css}" html "${html}")
string(REPLACE "@JS@" "${js}" html "${html}")
file(WRITE ${PAGE} "${html}")
