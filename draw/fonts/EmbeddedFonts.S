/* The built-in font faces, linked into the program as read-only data straight from the
   Debian font packages. CMake finds each file and passes its path as a quoted string. */

.macro plimo_embed_font name, path
    .section .rodata
    .balign 16
    .globl \name\()_start
    .globl \name\()_end
\name\()_start:
    .incbin "\path"
\name\()_end:
.endm

    plimo_embed_font plimo_font_roboto_regular, PLIMO_FONT_ROBOTO_REGULAR
    plimo_embed_font plimo_font_roboto_italic, PLIMO_FONT_ROBOTO_ITALIC
    plimo_embed_font plimo_font_roboto_bold, PLIMO_FONT_ROBOTO_BOLD
    plimo_embed_font plimo_font_roboto_bold_italic, PLIMO_FONT_ROBOTO_BOLD_ITALIC
    plimo_embed_font plimo_font_roboto_medium, PLIMO_FONT_ROBOTO_MEDIUM
    plimo_embed_font plimo_font_roboto_medium_italic, PLIMO_FONT_ROBOTO_MEDIUM_ITALIC
    plimo_embed_font plimo_font_roboto_light, PLIMO_FONT_ROBOTO_LIGHT
    plimo_embed_font plimo_font_roboto_light_italic, PLIMO_FONT_ROBOTO_LIGHT_ITALIC
    plimo_embed_font plimo_font_xolonium_bold, PLIMO_FONT_XOLONIUM_BOLD
    plimo_embed_font plimo_font_symbol, PLIMO_FONT_SYMBOL

#if defined(__ELF__)
    .section .note.GNU-stack,"",%progbits
#endif
