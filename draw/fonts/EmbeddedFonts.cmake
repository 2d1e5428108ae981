# Finds the font files that draw/fonts/EmbeddedFonts.S links into the program and hands
# their paths to the assembler. The faces come from Debian packages, never from the tree:
#   Roboto (eight styles)   fonts-roboto-unhinted
#   "Xolonium" Bold         fonts-comfortaa (Comfortaa Bold stands in for it)
#   symbol face REDazudi    fonts-symbola (Symbola stands in for it)

set(_plimo_font_files
  ROBOTO_REGULAR      "Roboto-Regular.ttf"      fonts-roboto-unhinted
  ROBOTO_ITALIC       "Roboto-Italic.ttf"       fonts-roboto-unhinted
  ROBOTO_BOLD         "Roboto-Bold.ttf"         fonts-roboto-unhinted
  ROBOTO_BOLD_ITALIC  "Roboto-BoldItalic.ttf"   fonts-roboto-unhinted
  ROBOTO_MEDIUM       "Roboto-Medium.ttf"       fonts-roboto-unhinted
  ROBOTO_MEDIUM_ITALIC "Roboto-MediumItalic.ttf" fonts-roboto-unhinted
  ROBOTO_LIGHT        "Roboto-Light.ttf"        fonts-roboto-unhinted
  ROBOTO_LIGHT_ITALIC "Roboto-LightItalic.ttf"  fonts-roboto-unhinted
  XOLONIUM_BOLD       "Comfortaa-Bold.ttf"      fonts-comfortaa
  SYMBOL              "Symbola_hint.ttf"        fonts-symbola
)

# plimo_embed_fonts(source): sets the font paths on the assembler source and makes it
# rebuild when a font file changes. Stops the configuration when a file is missing.
function(plimo_embed_fonts source)
  set(definitions "")
  set(files "")
  set(entries ${_plimo_font_files})
  while(entries)
    list(POP_FRONT entries key file package)
    unset(path)
    find_file(path NAMES ${file} NO_CACHE NO_DEFAULT_PATH
      PATHS /usr/share/fonts/truetype
      PATH_SUFFIXES roboto/unhinted/RobotoTTF comfortaa ancient-scripts)
    if(NOT path)
      message(FATAL_ERROR "Font file ${file} not found: install the Debian package "
        "${package} (scripts/install-deps installs it).")
    endif()
    list(APPEND definitions "PLIMO_FONT_${key}=\"${path}\"")
    list(APPEND files ${path})
    if(key STREQUAL "ROBOTO_REGULAR")
      get_filename_component(roboto_dir ${path} DIRECTORY)
      # The tests open further Roboto styles of the same package as font files.
      set(PLIMO_ROBOTO_FONT_DIR ${roboto_dir} CACHE INTERNAL "Folder of the Debian Roboto faces")
    endif()
  endwhile()
  set_source_files_properties(${source} PROPERTIES
    COMPILE_DEFINITIONS "${definitions}"
    OBJECT_DEPENDS "${files}")
endfunction()
