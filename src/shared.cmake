# Sources that the game shares with the asset generator (tools/) and with the fuzz build (fuzz/,
# made apart with clang and sanitizer flags). They are listed here only, so every build takes
# the same files; in the game each list is compiled once, into the target of the room it belongs to.

# The CP932 codec: also used by the sound module, so it is a shared library of its own.
set(HIRARI_CP932_SOURCES
  platform/cp932.cpp platform/cp932.h)

# The platform's file readers and the compiled-in pictures' plain-pixel format (written by the
# generator, read by the game). Qt Core and Gui only, so the generator and the fuzz build can take
# them as they are.
set(HIRARI_FILE_SOURCES
  platform/text_encoding.cpp platform/text_encoding.h
  platform/text_lines.cpp platform/text_lines.h
  platform/whole_file.cpp platform/whole_file.h)
set(HIRARI_PICTURE_SOURCES
  platform/embedded_picture.cpp platform/embedded_picture.h)

# The player's question file, the record and the settings file.
set(HIRARI_TUIKA_SOURCES
  catalogue/tuika_loader.cpp catalogue/tuika_loader.h)
set(HIRARI_RECORD_SOURCES
  save/data_rec.cpp save/data_rec.h
  save/ini_file.cpp save/ini_file.h)

# The sound module's check of effect files, and the editor's line-to-reading path around MeCab.
set(HIRARI_WAVE_SOURCES
  sound/wave_file.cpp sound/wave_file.h)
set(HIRARI_READING_SOURCES
  editor/mecab_reading.cpp editor/mecab_reading.h
  editor/reading_lookup.cpp editor/reading_lookup.h)
# Katakana folded to hiragana: the reading path above needs it.
set(HIRARI_TEXT_SOURCES
  text/kana.cpp text/kana.h)

foreach(list HIRARI_CP932_SOURCES HIRARI_FILE_SOURCES HIRARI_PICTURE_SOURCES HIRARI_TUIKA_SOURCES
             HIRARI_RECORD_SOURCES HIRARI_WAVE_SOURCES HIRARI_READING_SOURCES HIRARI_TEXT_SOURCES)
  list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
