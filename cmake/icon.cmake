# The program's icon is one drawing, packaging/icon/qorvane-seo.svg. The build
# renders every size that a system asks for from it: rsvg-convert (Debian's
# librsvg2-bin) makes the PNGs, icotool (icoutils) packs the Windows .ico.
include_guard(GLOBAL)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Renders the icon at each size given into DIR/<size>.png and sets OUT to the
# list of those files. A target of the calling directory must use them.
function(qorvane_render_icon out dir)
    set(svg ${PROJECT_SOURCE_DIR}/packaging/icon/qorvane-seo.svg)
    set(files)
    foreach(size IN LISTS ARGN)
        set(png ${dir}/${size}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${png} ${svg}
            DEPENDS ${svg}
            COMMENT "Rendering the program's icon at ${size} pixels"
            VERBATIM)
        list(APPEND files ${png})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# Makes the Windows icon file OUTPUT with one image of each size given. Sizes
# from 256 up are stored as PNG, as Windows reads them since Vista; the smaller
# ones as bitmaps, which every version reads.
function(qorvane_windows_icon output)
    find_program(ICOTOOL icotool REQUIRED)
    qorvane_render_icon(pngs ${CMAKE_CURRENT_BINARY_DIR}/icon ${ARGN})
    set(images)
    foreach(size png IN ZIP_LISTS ARGN pngs)
        if(size GREATER_EQUAL 256)
            list(APPEND images --raw=${png})
        else()
            list(APPEND images ${png})
        endif()
    endforeach()
    add_custom_command(OUTPUT ${output}
        COMMAND ${ICOTOOL} --create --output=${output} ${images}
        DEPENDS ${pngs}
        COMMENT "Packing the program's icon for Windows"
        VERBATIM)
endfunction()
