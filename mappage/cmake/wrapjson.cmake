# cmake -DIN=<file.json> -DOUT=<file.js> -DVAR=<name> -P wrapjson.cmake
# Writes "var <name> = <json>;" so that a page can load the data with a script tag.
file(READ ${IN} content)
file(WRITE ${OUT}.tmp "var ${VAR} = ${content};\n")
file(RENAME ${OUT}.tmp ${OUT})
