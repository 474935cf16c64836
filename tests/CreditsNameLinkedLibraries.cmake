# The credits name every library the program links: each library the program's file asks the
# loader for (readelf's NEEDED entries) must be in the table below, and each name the table gives
# for it must be in the shipped credits, Data/UI/Credits.xml. A new library fails here until it is
# credited and added to the table. Boost is compiled in from its headers, so it has no entry of its
# own among the NEEDED ones.
cmake_minimum_required(VERSION 3.25)
set(credited
    "libSDL2-2.0.so=SDL2"
    "libX11.so=Xlib"
    "libXi.so=Xlib"
    "libOpenGL.so=OpenGL|Mesa|libglvnd"
    "libEGL.so=EGL|Mesa|libglvnd"
    "libfreetype.so=FreeType"
    "libfontconfig.so=fontconfig"
    "libexpat.so=Expat"
    "libz.so=zlib"
    "libminizip.so=minizip|zlib"
    "libpng16.so=libpng"
    "libjpeg.so=libjpeg-turbo"
    "libmng.so=libmng"
    "libstb.so=stb_image"
    "liblz4.so=LZ4"
    "libvorbisfile.so=libvorbis|libogg"
    "libvorbis.so=libvorbis"
    "libogg.so=libogg")
# The C and C++ runtimes come with the compiler and the system; the sanitizers' only with the
# sanitizer build, which is not shipped.
set(runtime libc.so libm.so libstdc++.so libgcc_s.so libpthread.so libdl.so ld-linux-x86-64.so libasan.so libubsan.so
    liblsan.so)
set(compiled_in Boost)

execute_process(COMMAND ${READELF} -d ${PROGRAM} RESULT_VARIABLE code OUTPUT_VARIABLE dynamic ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "${READELF} -d ${PROGRAM} failed: ${errors}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")

file(READ ${CREDITS} layout)
string(REGEX MATCH "<Texts>.*</Texts>" texts "${layout}")
string(REGEX MATCHALL "String=\"[^\"]*\"" strings "${texts}")
string(JOIN " " shown ${strings})

set(failures "")
set(names ${compiled_in})
foreach(entry ${needed})
    string(REGEX REPLACE "Shared library: \\[([^]]+\\.so)(\\.[0-9.]+)?\\]" "\\1" library "${entry}")
    if(library IN_LIST runtime)
        continue()
    endif()
    set(found "")
    foreach(row ${credited})
        string(REPLACE "=" ";" row "${row}")
        list(GET row 0 file)
        if(file STREQUAL library)
            list(GET row 1 found)
        endif()
    endforeach()
    if(found STREQUAL "")
        string(APPEND failures "the program links ${library}, which the credits' table does not know\n")
        continue()
    endif()
    string(REPLACE "|" ";" found "${found}")
    list(APPEND names ${found})
endforeach()
list(REMOVE_DUPLICATES names)
foreach(name ${names})
    string(REPLACE "+" "\\+" pattern "${name}")
    if(NOT shown MATCHES "[\" ,(]${pattern}[\" ,)]")
        string(APPEND failures "the credits do not name ${name}\n")
    endif()
endforeach()
list(LENGTH needed count)
if(count LESS 5)
    message(FATAL_ERROR "only ${count} libraries read from ${PROGRAM}:\n${dynamic}")
endif()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "the credits name ${names}")
